// Party and party-system nationalization straight from a results table: each
// party's vote shares over the units of one level (0 in a unit where it has
// no votes), within the whole table or within each unit of a coarser level,
// as two tidy tables, one row per party and one per party system.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "exporta/tabla.h"
#include "resultados/unidades.h"
#include "tablas/indices.h"

namespace talvero {

struct OpcionesNacionalizacion {
  std::string pais = "Total";  // the name of the whole table, level 0
  // The level within each of whose units the shares are compared (-1: the
  // whole table); above the level the reader gives.
  int por = -1;
  MapaNombres nombres;  // the units' names in the suite's files (nombre_corto), as --nombres
};

// The columns for a source with `niveles` levels below the whole table: the
// unit of `por` named as talvero indices names units (nivel, nombre_nivel,
// codigo_0 ..., nombre, nombre_corto), then etiqueta, votos and the values of a party; or
// votos, unidades, partidos and the values of the party system.
std::vector<Columna> ColumnasNacionalizacionPartidos(std::size_t niveles);
std::vector<Columna> ColumnasNacionalizacionSistema(std::size_t niveles);

// Every unit of `lector` read, the units compared. For each unit of level
// o.por, in the order of their codes: `partido` gets a row per party with
// votes there, by votes (equal votes by label), then `sistema` its row.
// Units without votes are left out, each with a warning, in the order of
// their lines.
std::vector<Aviso> CalcularNacionalizacion(LectorUnidades& lector, const OpcionesNacionalizacion& o,
                                           const std::function<void(const Fila&)>& partido,
                                           const std::function<void(const Fila&)>& sistema);

}  // namespace talvero
