// The volatility between consecutive results tables, unit by unit, computed
// as volnivel and volagreg compute it (volatil/: increments, blocs, the
// values of each version, coverages, 6-byte reals where they store values),
// with the values talvero adds (split-ticket index, Powell and Tucker's
// split), in the layout of the list of values (kVolatilidadCalculo).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exporta/tabla.h"
#include "resultados/mapas.h"
#include "resultados/unidades.h"

namespace talvero {

struct OpcionesVolatilidad {
  std::string pais = "Total";         // the name of the whole table, level 0
  MapaNombres nombres;                 // the units' names in the suite's files (nombre_corto), as --nombres
  std::vector<std::string> etiquetas;  // one per table, in their order: the elections' labels
  const Enlaces* enlaces = nullptr;    // none: every label is the party of its name
  const Bloques* bloques = nullptr;    // none: VB and its shares NA
  bool solo_enlazados = false;         // only the parties of the links enter the sums
  bool silencioso = false;             // no list of the labels new, gone or without a bloc
};

// The unit's columns (as CeldasUnidadTabla), eleccion_1, eleccion_2 and the
// values.
std::vector<Columna> ColumnasVolatilidadTablas(std::size_t niveles);

// Every pair of consecutive tables of `lectores` (the earliest first; each
// read in a thread of its own) compared unit by unit: `fila` gets the rows of
// each pair, the pairs in order, the units in the order of their codes.
// Returns the warnings, in Spanish: a unit in one table only, or without
// votes in one, is left out; and unless `silencioso`, the labels with votes
// in one election only ("nuevo", "desaparecido") and those without a bloc,
// with their share of the election's votes.
std::vector<std::string> CalcularVolatilidadTablas(std::vector<std::unique_ptr<LectorUnidades>>& lectores,
                                                   const OpcionesVolatilidad& o,
                                                   const std::function<void(const Fila&)>& fila);

}  // namespace talvero
