// The regionalism files of dimnivel, in the working path, one pair per upper
// item u of level i against level j: the work file R<i>_<j>_<code>.AUX and the
// result file R<i>_<j>_<code>.REG (the name cut to 8 characters). Both are
// block files (bloques.h) with the same 11 header records:
//   0      lower items - 1
//   1      the PANE vote of the upper item (x100)
//   2      i
//   3-9    the upper item's block
//   10     j
// then one block per lower item of u with results, followed by
//   .REG: 4 values, VRta, VRtaD, VRDe, VRD (their positions in valores.h);
//   .AUX: VRta, VRtaD, VRDe and the lower item's vote shares mapped onto the
//         upper item's parties (as many as the upper item's table has rows).
#pragma once
#include <string>
#include <vector>

#include "formatos/bloques.h"
#include "valores/valores.h"

namespace talvero {

static_assert(ValoresFichero(Familia::Regionalismo) == 4, ".REG holds 4 values");
constexpr FormatoBloques kFormatoRegional{.cabecera = 11, .valores = ValoresFichero(Familia::Regionalismo)};
constexpr int kRegistroPaneRegional = 1;

std::string FicheroRegionalismo(const std::string& ruta, int i, int j, int codigo,
                                const std::string& ext);

struct CabeceraRegional {
  long double pane = 0;
  int i = 0, j = 0;
  RegItem superior;
};
// Writes the 11 header records at the file's current position.
void EscribirCabeceraRegional(FicheroRegistros& f, long double cuenta, const CabeceraRegional& c);
// Reads them from the start of an open file; returns the count (lower items - 1).
long LeerCabeceraRegional(FicheroRegistros& f, CabeceraRegional& c);

// A whole file: its header and its lower items with their values.
struct Regionalismo {
  CabeceraRegional cabecera;
  std::vector<ItemValores> items;
};
Regionalismo LeerRegionalismo(const std::string& fichero);       // .REG
Regionalismo LeerTrabajoRegional(const std::string& fichero);    // .AUX

}  // namespace talvero
