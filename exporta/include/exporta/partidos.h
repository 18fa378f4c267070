// The units of a working directory's levels and the parties of every unit:
// votes, seats, their shares and the seat share minus the vote share.
#pragma once
#include <string>
#include <vector>

#include "exporta/nombres.h"
#include "exporta/tabla.h"
#include "formatos/registros.h"
#include "indices/tabla.h"

namespace talvero {

class BaseDatos;

// The columns that name a unit of levels primero..ultimo: nivel,
// nombre_nivel, codigo_<L> for each of those levels, nombre (the full name),
// nombre_corto (the name in the suite's files).
std::vector<Columna> ColumnasUnidad(int primero, int ultimo);
// Their cells for item `item` of level `nivel`: the codes of its level and
// the levels above it, NA for the levels below; its full name from
// `nombres`. Names given in CP437.
Fila CeldasUnidad(const RegItem& item, int nivel, const std::string& nombre_nivel, int primero,
                  int ultimo, const NombresImportados& nombres);

// partido (the label), sigla, votos, escanos, pct_votos, pct_escanos,
// desviacion (the points of seat share minus vote share) and pane (1 or 0),
// after the unit columns.
std::vector<Columna> ColumnasPartido();
// One row per party with votes, in the table's order (by votes); counts as
// CargarTablaItem leaves them, labels from `nombres`.
void FilasPartidos(const Fila& unidad, const TablaPartidos& cuentas, const NombresImportados& nombres,
                   Tabla& tabla);

// Table "partidos" of every item of every level of the working directory
// `base` (its cgNivelo.aux, level files and Partido.bda). Reads only.
Tabla TablaPartidosDirectorio(BaseDatos& base, const NombresImportados& nombres);

}  // namespace talvero
