// The level volatility file V<level>.VX of volnivel, in period 2's directory:
// a block file (bloques.h). Record 0 = items - 1, record 1 = the level,
// records 2 and 3 = the labels of period 2 and period 1; then, for every item
// computed for both periods, its block (period 2's level file record) and 14
// values, in the order of their positions in the list of values (valores.h):
// the four coverages (x100), then VT, VB, VIB, %VB, %VIB of the electoral
// version and of the parliamentary version.
#pragma once
#include <string>
#include <vector>

#include "formatos/bloques.h"
#include "valores/valores.h"

namespace talvero {

// The layout is fixed: a value added to the list has no place here.
constexpr int kValoresVolatilidad = ValoresFichero(Familia::Volatilidad);
static_assert(kValoresVolatilidad == 14, "V<n>.VX holds 14 values");
constexpr FormatoBloques kFormatoVolatilidad{.cabecera = 4, .valores = kValoresVolatilidad};
constexpr int kValoresCobertura = TramoFichero(Grupo::Cobertura).cuenta;  // from value 1
constexpr int kValorIndicesVolatilidad = TramoFichero(Grupo::Volatilidad).primero,
              kValoresIndicesVolatilidad = TramoFichero(Grupo::Volatilidad).cuenta;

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
