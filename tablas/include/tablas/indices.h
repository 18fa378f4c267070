// The table route: what the suite computes, straight from a source of
// results rows (a table file, or columns in memory), as tidy tables.
//
// The indices: the values of a party table (valores.h) of every unit of a
// level, computed as dimnivel computes them, in the layout of exportar's
// indices.csv.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "exporta/tabla.h"
#include "resultados/unidades.h"
#include "tablas/unidad.h"

namespace talvero {

struct OpcionesIndices {
  std::string pais = "Total";  // the name of the whole table, level 0
  MapaNombres nombres;          // the units' names in the suite's files (nombre_corto), as --nombres
  // Each party's left-right position (0 or below: none); with none at all,
  // the four polarization values are NA.
  DePartido<long double> posiciones;

  bool ConPosiciones() const { return !posiciones.empty(); }
  // A label's position, 0 for none.
  long double Posicion(const std::string& etiqueta) const {
    const long double* p = posiciones.Buscar(etiqueta);
    return p ? *p : 0;
  }
};

// A unit left out, with the first line of its rows.
struct Aviso {
  long linea;
  std::string texto;
};

// The columns of the table of a source with `niveles` levels below the whole:
// nivel, nombre_nivel, codigo_0 ... codigo_<niveles>, nombre, votos,
// escanos, tipo_distrito and the values.
std::vector<Columna> ColumnasIndices(std::size_t niveles);

// Every unit of `lector` computed; `fila` gets their rows in the order of
// their codes. Level 0, the whole table, has code 1; codes that are whole
// numbers are numbers; NA below the unit's level. Units without votes are
// left out, each with a warning, in the order of their lines.
std::vector<Aviso> CalcularIndices(LectorUnidades& lector, const OpcionesIndices& o,
                                   const std::function<void(const Fila&)>& fila);

}  // namespace talvero
