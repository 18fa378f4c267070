// The tidy tables of what the level programs wrote in a working directory:
// the 46 values of every unit (D<n>.DD), the regionalism values of every
// pair of units (R<i>_<j>_<code>.REG) and, when volnivel wrote them there,
// the volatility values (V<n>.VX). Level names come from Talvero.cfg, as for
// the level programs. A file cut short, or that another run's level files
// contradict, is refused (Rechazo) naming it.
#pragma once
#include <string>
#include <vector>

#include "exporta/nombres.h"
#include "exporta/tabla.h"
#include "valores/valores.h"
#include "formatos/registros.h"

namespace talvero {

class BaseDatos;

// The working directory `dir` as the user named it (UTF-8, with or without
// its final '/'), for reading; refused (Rechazo) unless it was prepared
// (cgNivelo.aux). The level names are those of `configuracion` or, when it
// is empty, of the Talvero.cfg beside the working directory or else of the
// directory `desde` (empty: the current one).
BaseDatos AbrirDirectorio(const std::string& dir, const std::string& configuracion = "",
                          const std::string& desde = "");

// Takes the lock the level programs take on a directory (UTF-8; empty: the
// current directory) and holds it to the end of the run, waiting with a line
// on standard error while one of them works there.
void BloquearDirectorioTalvero(const std::string& dir);
// Its tables that have rows, of indices, regionalismo and volatilidad;
// refused when it holds no result of dimnivel or volnivel. `nombres`: the
// names importar kept there (NombresImportados::De(base.Ruta())), read once.
std::vector<Tabla> TablasDirectorio(BaseDatos& base, const std::string& dir, const NombresImportados& nombres);

Tabla TablaIndicesDirectorio(BaseDatos& base, const NombresImportados& nombres);
Tabla TablaRegionalismoDirectorio(BaseDatos& base, const NombresImportados& nombres);
// Empty (no rows) when the directory has no V<n>.VX.
Tabla TablaVolatilidadDirectorio(BaseDatos& base, const NombresImportados& nombres);

// The columns of a regionalism table: the upper unit's (ending in
// _superior), the lower unit's (_inferior), then the values of `s`.
std::vector<Columna> ColumnasTablaRegionalismo(int primero, int ultimo, Seleccion s);

// The unit columns of indices.csv and their cells: nivel ... nombre_corto,
// then votos, escanos and tipo_distrito of the item.
std::vector<Columna> ColumnasUnidadItem(int primero, int ultimo);
Fila CeldasUnidadItem(BaseDatos& base, const RegItem& item, int nivel, int primero, int ultimo,
                      const NombresImportados& nombres);

}  // namespace talvero
