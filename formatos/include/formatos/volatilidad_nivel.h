// The level volatility file V<level>.VX of volnivel, in period 2's directory:
// a block file (bloques.h). Record 0 = items - 1, record 1 = the level,
// records 2 and 3 = the labels of period 2 and period 1; then, for every item
// computed for both periods, its block (period 2's level file record) and 14
// values, counted from 1:
//   1-4   coverage: votes and seats of period 2, votes and seats of period 1 (x100)
//   5-9   electoral version: VT, VB, VIB, %VB, %VIB
//   10-14 parliamentary version: VT, VB, VIB, %VB, %VIB
#pragma once
#include <string>
#include <vector>

#include "formatos/bloques.h"

namespace talvero {

constexpr int kValoresVolatilidad = 14;
constexpr FormatoBloques kFormatoVolatilidad{.cabecera = 4, .valores = kValoresVolatilidad};
constexpr int kValoresCobertura = 4;  // from value 1
constexpr int kValorIndicesVolatilidad = 5, kValoresIndicesVolatilidad = 10;

// dir2 + "V" + level + ".VX".
std::string FicheroVolatilidad(const std::string& dir2, int nivel);

// The header records after the count.
struct CabeceraVolatilidad {
  int nivel = 0;
  long etiqueta2 = 0, etiqueta1 = 0;
};
// Reads records 0 to 3 from the start of an open file; returns the count (items - 1).
long LeerCabeceraVolatilidad(FicheroRegistros& f, CabeceraVolatilidad& c);

// The whole file: its header and its items with their 14 values.
struct VolatilidadNivel {
  CabeceraVolatilidad cabecera;
  std::vector<ItemValores> items;
};
VolatilidadNivel LeerVolatilidadNivel(const std::string& fichero);

// Creates the file with its header; each item's block and values follow through `f`.
void CrearVolatilidadNivel(EscritorBloques& f, const std::string& dir2,
                           const CabeceraVolatilidad& c);

}  // namespace talvero
