#include "exporta/columnas.h"

namespace talvero {

std::vector<Columna> ColumnasValores(Seleccion s) {
  std::vector<Columna> c;
  for (const Valor* v : ValoresDe(s)) c.push_back({std::string(v->nombre), std::string(v->etiqueta), false});
  return c;
}

Fila CeldasValores(Seleccion s, std::span<const long double> x, ContextoValores c) {
  Fila f;
  f.reserve(x.size());
  std::size_t k = 0;
  for (const Valor& v : kValores) {
    if (!En(v, s)) continue;
    const long double y = x[k];
    switch (v.na) {
      case Regla::Numero: f.push_back(Celda::Numero(y)); break;
      case Regla::SinAcompanante: f.push_back(x[k + 1] > 0 ? Celda::Numero(y) : Celda::NA()); break;
      case Regla::NoPositivo: f.push_back(y > 0 ? Celda::Numero(y) : Celda::NA()); break;
      case Regla::Indicador: f.push_back(Celda::Numero(y > 0 ? 1 : 0)); break;
      case Regla::SinPosiciones: f.push_back(c.posiciones ? Celda::Numero(y) : Celda::NA()); break;
      case Regla::SinEscanos: f.push_back(c.escanos ? Celda::Numero(y) : Celda::NA()); break;
    }
    ++k;
  }
  return f;
}

}  // namespace talvero
