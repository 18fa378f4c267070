// The party result table (rows of comun/filas_partido.h): sorted by votes,
// counts turned into shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formatos/filas_partido.h"

namespace talvero {

constexpr std::size_t kMaxFilas = 256;

void OrdenarPorVotos(TablaPartidos& tabla, int n);
// Rows 0..n in the order OrdenarPorVotos puts them.
std::vector<int> OrdenPorVotos(const TablaPartidos& tabla, int n);
void TotalesYCuotas(TablaPartidos& tabla, int u, long double& V, long double& S);
int UltimaSobreUmbral(const TablaPartidos& tabla, int u);

}  // namespace talvero
