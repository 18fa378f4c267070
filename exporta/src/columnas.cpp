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
      case Regla::UnaUnidad: f.push_back(c.varias_unidades ? Celda::Numero(y) : Celda::NA()); break;
      case Regla::SinBloques:
      case Regla::SinVolatilidad: {
        bool hay = c.bloques && (c.escanos || !Parlamentario(v));
        if (v.na == Regla::SinVolatilidad) hay = hay && x[Lugar(s, TotalDe(v))] > 0;
        f.push_back(hay ? Celda::Numero(y) : Celda::NA());
        break;
      }
    }
    ++k;
  }
  return f;
}

namespace {
consteval int En(std::string_view nombre) { return LugarDe(kVolatilidadCalculo, nombre); }
}  // namespace

ValoresComparacion CalcularComparacion(const TablaIncrementos& tabla, const std::vector<unsigned char>& presentes,
                                       std::string_view simbolos, Cobertura segundo, Cobertura primero) {
  ValoresComparacion x{};
  x[En("cob_votos_2")] = segundo.votos;
  x[En("cob_escanos_2")] = segundo.escanos;
  x[En("cob_votos_1")] = primero.votos;
  x[En("cob_escanos_1")] = primero.escanos;
  constexpr int kElectoral[] = {En("VT_e"), En("VB_e"), En("VIB_e"), En("pVB_e"), En("pVIB_e"),
                                En("Esc_e"), En("PT_A_e"), En("PT_B_e")};
  constexpr int kParlamentaria[] = {En("VT_p"), En("VB_p"), En("VIB_p"), En("pVB_p"), En("pVIB_p"),
                                    En("Esc_p"), En("PT_A_p"), En("PT_B_p")};
  for (Version v : {Version::Electoral, Version::Parlamentaria}) {
    const IndicesVolatilidad y = CalcularVolatilidad(tabla, simbolos, v);
    const TiposVolatilidad t = TiposPowellTucker(tabla, presentes, v);
    const long double valores[] = {y.VT, y.VB, y.VIB, y.pVB, y.pVIB, IndiceEscision(tabla, v), t.A, t.B};
    const int* k = v == Version::Electoral ? kElectoral : kParlamentaria;
    for (int i = 0; i < 8; ++i) x[k[i]] = valores[i];
  }
  return x;
}

Tabla TablaValores() {
  Tabla t{"valores",
          {{"nombre", "Nombre de la columna", true},
           {"codigo", "Código en los informes por niveles", true},
           {"etiqueta", "Etiqueta", true},
           {"grupo", "Grupo", true},
           {"unidad", "Unidad", true},
           {"tablas", "Tablas que lo llevan", true},
           {"fichero", "Fichero de nivel que lo guarda", true},
           {"posicion", "Posición en el fichero de nivel", false},
           {"na", "Cuándo es NA", true},
           {"referencia", "Su entrada en la referencia de índices", true}},
          {}};
  auto texto = [](std::string_view s) { return s.empty() ? Celda::NA() : Celda::Texto(std::string(s)); };
  for (const Valor& v : kValores) {
    std::string tablas;
    for (Seleccion s : kSelecciones)
      if (En(v, s)) tablas += (tablas.empty() ? "" : ", ") + std::string(Tablas(s));
    const Familia f = FamiliaDe(v.grupo);
    t.filas.push_back({texto(v.nombre), texto(v.codigo), texto(v.etiqueta), texto(Texto(v.grupo)),
                       texto(Texto(v.unidad)), texto(tablas),
                       v.fuentes & kFichero ? texto(FicheroNivel(f)) : Celda::NA(),
                       v.posicion > 0 ? Celda::Numero(v.posicion) : Celda::NA(), texto(Texto(v.na)),
                       texto("indices.md#" + std::string(v.ancla))});
  }
  return t;
}

}  // namespace talvero
