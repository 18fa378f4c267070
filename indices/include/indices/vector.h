// The values of one party table that talvero computes and dimnivel stores:
// those of the list (valores.h) with a computation, in the list's order.
#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "formatos/indices_nivel.h"
#include "indices/tabla.h"

namespace talvero {

constexpr int kValoresVector = Cuenta(kIndicesCalculo);
using VectorIndices = std::array<long double, kValoresVector>;

// The place of a value in the vector; a name not there does not compile.
consteval int EnVector(std::string_view nombre) { return LugarDe(kIndicesCalculo, nombre); }

// Puts each party's position into `desviacion` of rows 0..u (0: none).
using PonerPosicionesTabla = std::function<void(TablaPartidos& t, int u)>;

// Every value as stored (Real6). Without positions (an empty function) the
// four polarization values are 0; with them they come last, after the
// positions replaced the deviations.
VectorIndices CalcularVectorIndices(TablaPartidos& t, int u, const PonerPosicionesTabla& posiciones);

// The values of the level index file, in its order.
std::array<long double, kValoresIndices> ValoresNivel(const VectorIndices& v);

}  // namespace talvero
