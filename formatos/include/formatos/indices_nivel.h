// The level index file D<level>.DD of dimnivel, in the working path: a block
// file (bloques.h). Record 0 = items - 1, record 1 = the level; then, for every
// item of the level with results, its block and its 46 index values, in the
// order of their positions in the list of values (valores.h).
#pragma once
#include <string>
#include <vector>

#include "formatos/bloques.h"
#include "valores/valores.h"

namespace talvero {

// The layout is fixed: a value added to the list has no place here.
constexpr int kValoresIndices = ValoresFichero(Familia::Unidad);
static_assert(kValoresIndices == 46, "D<n>.DD holds 46 values");
constexpr FormatoBloques kFormatoIndices{.cabecera = 2, .valores = kValoresIndices};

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
