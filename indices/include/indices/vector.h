// The 46 values of one party table, in the order of the level index files.
#pragma once
#include <array>
#include <functional>

#include "formatos/indices_nivel.h"
#include "indices/tabla.h"

namespace talvero {

constexpr int kValoresVector = kValoresIndices;
using VectorIndices = std::array<long double, kValoresVector>;

// Puts each party's position into `desviacion` of rows 0..u (0: none).
using PonerPosicionesTabla = std::function<void(TablaPartidos& t, int u)>;

// Every value as stored (Real6). Without positions (an empty function) the
// four polarization values are 0; with them they come last, after the
// positions replaced the deviations.
VectorIndices CalcularVectorIndices(TablaPartidos& t, int u, const PonerPosicionesTabla& posiciones);

}  // namespace talvero
