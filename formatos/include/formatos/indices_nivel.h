// The level index file D<level>.DD of dimnivel, in the working path: a block
// file (bloques.h). Record 0 = items - 1, record 1 = the level; then, for every
// item of the level with results, its block and its 46 index values.
//
// The values, counted from 1 (the order of indices/vector.h):
//   1-9   disproportionality: SL, R, Rco, LH, MR, Lmax, Lmax's party, Gmc, Lmc
//   10-13 robust disproportionality: L1, L2, Loo, Loo's party
//   14-27 bias: seven (value, companion) pairs: CS, CSco, CscF (companion r2),
//         Robu, RbRe, RbRf, Rb05 (companion: computed when > 0)
//   28-33 Frag_e, Frag_p, Cc_e, Cc_p, Cmp_e, Cmp_p
//   34-42 N_e, N_p, DiN, I_e, I_p, DiI, NP_e, NP_p, DiNP
//   43-46 polarization: PSa, PP_e, PP_p, DiPP
#pragma once
#include <string>
#include <vector>

#include "formatos/bloques.h"

namespace talvero {

constexpr int kValoresIndices = 46;
constexpr FormatoBloques kFormatoIndices{.cabecera = 2, .valores = kValoresIndices};

// First value and number of values of each group of the report.
struct GrupoIndices {
  int primero, cuenta;
};
constexpr GrupoIndices kDesproporcion{1, 9}, kRobustos{10, 4}, kSesgos{14, 14},
    kFragmentacion{28, 6}, kNumeroPartidos{34, 9}, kPolarizacion{43, 4};

// ruta + "D" + level + ".DD".
std::string FicheroIndices(const std::string& ruta, int nivel);

// The whole file: its level and its items with their 46 values.
struct IndicesNivel {
  int nivel = 0;
  std::vector<ItemValores> items;
};
IndicesNivel LeerIndicesNivel(const std::string& fichero);

// Creates the file of level `nivel` in `ruta` with its header; each item's
// block and values follow through `f`.
void CrearIndicesNivel(EscritorBloques& f, const std::string& ruta, int nivel);

}  // namespace talvero
