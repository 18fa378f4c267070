// A unit of a results table as the exported tables name it.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "exporta/tabla.h"
#include "formatos/filas_partido.h"
#include "resultados/mapas.h"
#include "resultados/tabla.h"
#include "resultados/unidades.h"

namespace talvero {

// Whether a code's key (ClaveCodigo) is written as a number: a whole number
// of at most 12 digits.
bool CodigoNumerico(const std::string& clave);

// The cells that name a unit of level `nivel` of a table with `niveles`
// (-1: the whole table), as exportar's tables do: nivel, nombre_nivel
// (`pais` for the whole table), codigo_0 (1, the whole table) to the code of
// the finest level (NA below the unit's own; a code that is a whole number
// as a number), nombre, nombre_corto (the name talvero importar gives the
// unit in the suite's files: from `nombres`, as --nombres, or from its name).
Fila CeldasUnidadTabla(const std::vector<ColumnasNivel>& niveles, int nivel, const std::string& pais,
                       const std::vector<std::string>& claves, const std::vector<std::string>& codigos,
                       const std::string& nombre, const MapaNombres* nombres = nullptr);

// What is known of some parties, by their label or by their acronym (the
// acronym of a label: `sigla`, as --siglas gives it or as talvero importar
// makes it): a label's own entry first.
template <class T>
struct DePartido {
  std::unordered_map<std::string, T> por_etiqueta, por_sigla;
  std::function<std::string(const std::string&)> sigla;

  bool empty() const { return por_etiqueta.empty() && por_sigla.empty(); }
  const T* Buscar(const std::string& etiqueta) const {
    if (auto e = por_etiqueta.find(etiqueta); e != por_etiqueta.end()) return &e->second;
    if (por_sigla.empty()) return nullptr;
    auto s = por_sigla.find(sigla(etiqueta));
    return s == por_sigla.end() ? nullptr : &s->second;
  }
};

// The party table of a unit as dimnivel builds an item's: its parties with
// votes, by votes (equal votes by label, so that the order of the rows does
// not matter), then their shares (TotalesYCuotas). `filas` gets each row's party.
void TablaDeUnidad(const std::vector<PartidoUnidad>& partidos, TablaPartidos& t,
                   std::vector<const PartidoUnidad*>& filas);

}  // namespace talvero
