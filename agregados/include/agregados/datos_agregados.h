// The election data file (one party per line: acronym, votes, seats) and
// its 35-byte work files, shared by the aggregated-data programs.
#pragma once
#include <string>

#include "indices/tabla.h"
#include "plataforma/ficheros.h"

namespace talvero {

// One party line: the acronym (up to the first blank, 15 kept), votes and
// seats; the rest of the line is skipped. Returns false, with `error` set,
// when the acronym is not followed by a blank before the line ends.
bool LeerLineaPartido(EntradaTexto& f, FilaPartido& fila, std::string& error);

// Converts the party lines of `f` (positioned after its two header lines) into
// `filas`, 35-byte rows in file order as a work file holds them. Blank lines
// are skipped. n = parties read - 1, u = parties with votes - 1. Returns an
// empty string on success, otherwise the Spanish message that explains the
// refusal (a malformed line, negative votes or seats, seats without votes, an
// acronym twice, no party with votes, more than `maximo` parties), ended by
// the file's name in brackets. On a refusal, and on a failure while reading,
// the work file `trabajo` is written with the rows read before it; on success
// the caller writes it (EscribirFilas, PrepararTabla).
std::string ConvertirDatos(EntradaTexto& f, const std::string& trabajo, int maximo, int& n,
                           int& u, TablaPartidos& filas);

// The rows ConvertirDatos gave (in `tabla`) sorted by votes, tag + ".AUX"
// rewritten with them, `cuentas` (when given) made what that file now holds,
// and rows 0..u of `tabla` turned into shares.
void PrepararTabla(const std::string& tag, int u, TablaPartidos& tabla, long double& V,
                   long double& S, TablaPartidos* cuentas = nullptr);

}  // namespace talvero
