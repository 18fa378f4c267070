// The tables the subcommands of the table route write (talvero indices,
// regionalismo, volatilidad, nacionalizacion, escanos --comparar), read back
// from their CSV files for the page of talvero informe --tabla.
#pragma once
#include <string>
#include <vector>

#include "exporta/tabla.h"
#include "resultados/tabla.h"

namespace talvero {

// The table of `ruta`, known by its header, which must be exactly the one
// its subcommand writes for some number of levels; named as the page knows
// it: indices, regionalismo, volatilidad, nacionalizacion (a party per row) or sistema
// (a party system per row). Refused (Rechazo, with the line and column) when
// it is none of them or a cell is not what its column holds. `lineas` gets
// the line each row starts on.
//
// A results table that talvero escanos --comparar wrote back (its last two
// columns escanos_antes and escanos_despues) is read with the table options
// `o`, those it was written with, by the rules of every results table, as
// table escanos: per unit of every level (the whole table first) and party,
// its votes and both seats, summed over the unit's rows.
Tabla LeerTablaRuta(const std::string& ruta, const OpcionesTabla& o, std::vector<long>* lineas = nullptr);

// The tables of `rutas` for the page: those of one kind stacked (refused
// unless they have the same columns, or when a row is about the same units,
// elections and party as an earlier one), and the level statistics of indices.
std::vector<Tabla> TablasRuta(const std::vector<std::string>& rutas, const OpcionesTabla& o);

}  // namespace talvero
