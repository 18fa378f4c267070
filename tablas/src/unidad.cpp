#include "tablas/unidad.h"

#include <algorithm>

#include "importa/importacion.h"
#include "indices/tabla.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"

namespace talvero {

bool CodigoNumerico(const std::string& clave) {
  return !clave.empty() && clave.size() <= 12 && clave.find_first_not_of("0123456789") == std::string::npos;
}

Fila CeldasUnidadTabla(const std::vector<ColumnasNivel>& niveles, int nivel, const std::string& pais,
                       const std::vector<std::string>& claves, const std::vector<std::string>& codigos,
                       const std::string& nombre, const MapaNombres* nombres) {
  Fila f = {Celda::Numero(nivel + 1), Celda::Texto(nivel < 0 ? pais : niveles[nivel].nivel),
            Celda::Numero(1)};
  for (int k = 0; k < static_cast<int>(niveles.size()); ++k) {
    if (k > nivel) f.push_back(Celda::NA());
    else if (!CodigoNumerico(claves[k])) f.push_back(Celda::Texto(codigos[k]));
    else f.push_back(Celda::Numero(std::stold(claves[k])));
  }
  f.push_back(Celda::Texto(nivel < 0 ? pais : nombre));
  const std::string* propio = nullptr;
  if (nombres && nivel >= 0)
    if (auto n = nombres->find({niveles[nivel].nivel, claves[nivel]}); n != nombres->end()) propio = &n->second;
  bool cortado;
  std::string corto = NombreSuite(nivel < 0 ? pais : propio ? *propio : nombre, cortado);
  if (corto.empty() && nivel >= 0) corto = NombreSuite(codigos[nivel], cortado);
  f.push_back(Celda::Texto(Utf8(corto)));
  return f;
}

void TablaDeUnidad(const std::vector<PartidoUnidad>& partidos, TablaPartidos& t,
                   std::vector<const PartidoUnidad*>& filas) {
  filas.clear();
  for (const PartidoUnidad& p : partidos)
    if (p.votos > 0) filas.push_back(&p);
  // The votes as stored are whole numbers below 2^40: R6 leaves them exact.
  std::sort(filas.begin(), filas.end(), [](const PartidoUnidad* a, const PartidoUnidad* b) {
    return a->votos > b->votos || (a->votos == b->votos && *a->etiqueta < *b->etiqueta);
  });
  t.resize(filas.size());
  for (std::size_t k = 0; k < filas.size(); ++k) {
    t[k].votos = R6(static_cast<long double>(filas[k]->votos));
    t[k].escanos = R6(static_cast<long double>(filas[k]->escanos));
    t[k].desviacion = 0;
    t[k].pane = 0;
  }
  long double V = 0, S = 0;
  TotalesYCuotas(t, static_cast<int>(t.size()) - 1, V, S);
}

}  // namespace talvero
