// Electoral regionalism straight from a results table, as dimnivel computes
// it: for every pair of levels, each unit of the lower level against the
// unit of the upper level that holds it (VRta, VRtaD, VRDe) and against the
// mean of that unit's lower units (VRD), with the upper unit's PANE vote; in
// the layout of exportar's regionalismo.csv.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "exporta/tabla.h"
#include "resultados/unidades.h"
#include "tablas/indices.h"
#include "tablas/unidad.h"

namespace talvero {

struct OpcionesRegionalismo {
  std::string pais = "Total";  // the name of the whole table, level -1
  MapaNombres nombres;          // the units' names in the suite's files (nombre_corto), as --nombres
  // The pairs of levels (upper, lower; -1 the whole table), upper above
  // lower; empty: every pair, as dimnivel computes them.
  std::vector<std::pair<int, int>> pares;
  // PANE a party with votes in fewer than `pane` % of the units of the
  // finest level, as talvero preparar marks them; or, when given, exactly
  // the parties of `pane_lista`.
  double pane = 75;
  std::optional<DePartido<bool>> pane_lista;
  // The class of a party (the parties of one class are one party); a label
  // in no class is a class of its own.
  DePartido<std::string> clases;
};

// The columns for a source with `niveles` levels below the whole table: the
// upper unit's (ending in _superior), the lower unit's (_inferior),
// pane_superior, VRta, VRtaD, VRDe, VRD.
std::vector<Columna> ColumnasRegionalismoTabla(std::size_t niveles);

// Every pair computed from `lector`, which reads the finest level of its
// table; `fila` gets one row per pair of an upper and a lower unit: pairs by
// upper level, then lower level, units in the order of their codes. Units
// without votes are left out.
std::vector<Aviso> CalcularRegionalismo(LectorUnidades& lector, const OpcionesRegionalismo& o,
                                        const std::function<void(const Fila&)>& fila);

}  // namespace talvero
