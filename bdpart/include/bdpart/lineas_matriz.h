// The lines of the matrix files (MatrizDD.txt, MatriReg.txt, the volatility
// .Mat file): items and their values as fixed-width columns.
#pragma once
#include "formatos/registros.h"
#include "plataforma/ficheros.h"

namespace talvero {

// Matrix lines. Item line: the codes of levels first..last, the seats (each an
// integer in 10), the votes (EscribirReal, 10, 4 decimals), a line end.
void LineaItem(Salida& f, const RegItem& item);
// The item block at the current position of `bloques` as an item line, then
// the next v reals in 10 with 4 decimals: a line end after every value t
// (from 1) with t mod 10 = 9, and after the last one unless v mod 10 = 9.
void LineaBloqueYValores(Salida& f, FicheroRegistros& bloques, int v);

}  // namespace talvero
