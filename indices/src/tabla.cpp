#include "indices/tabla.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "comun/real6.h"

namespace talvero {

// The order of the exchange sort that swaps neighbours while a row has more
// votes than the one before it: by votes, descending, equal rows in their
// order (the votes are finite). Sorted as (votes, row) pairs, then moved; the
// votes compared as doubles when every one is a double (Real6 values are).
template <class Votos>
std::vector<std::pair<Votos, int>> Orden(const TablaPartidos& t, int n) {
  std::vector<std::pair<Votos, int>> orden(n + 1);
  for (int i = 0; i <= n; ++i) orden[i] = {static_cast<Votos>(t[i].votos), i};
  std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) {
    return a.first > b.first || (a.first == b.first && a.second < b.second);
  });
  return orden;
}

std::vector<int> OrdenPorVotos(const TablaPartidos& t, int n) {
  const bool dobles = std::all_of(t.begin(), t.begin() + n + 1, [](const FilaPartido& f) {
    return static_cast<long double>(static_cast<double>(f.votos)) == f.votos;
  });
  std::vector<int> filas(n + 1);
  if (dobles) {
    const auto orden = Orden<double>(t, n);
    for (int i = 0; i <= n; ++i) filas[i] = orden[i].second;
  } else {
    const auto orden = Orden<long double>(t, n);
    for (int i = 0; i <= n; ++i) filas[i] = orden[i].second;
  }
  return filas;
}

void OrdenarPorVotos(TablaPartidos& t, int n) {
  if (n <= 0) return;
  const std::vector<int> orden = OrdenPorVotos(t, n);
  TablaPartidos filas(n + 1);
  for (int i = 0; i <= n; ++i) filas[i] = std::move(t[orden[i]]);
  std::move(filas.begin(), filas.end(), t.begin());
}

// A party without seats costs no seat step: R6(S + 0) is S, its share is 0
// and its deviation R6(0 - v) is -v, v being a Real6 value other than 0.
void TotalesYCuotas(TablaPartidos& t, int u, long double& V, long double& S) {
  V = 0;
  S = 0;
  for (int i = 0; i <= u; ++i) {
    V = R6(V + t[i].votos);
    if (t[i].escanos != 0) S = R6(S + t[i].escanos);
  }
  for (int i = 0; i <= u; ++i) t[i].votos = R6(t[i].votos / V);
  if (S > 0)
    for (int i = 0; i <= u; ++i) t[i].escanos = t[i].escanos == 0 ? 0 : R6(t[i].escanos / S);
  for (int i = 0; i <= u; ++i)
    t[i].desviacion = t[i].escanos == 0 && t[i].votos != 0 ? -t[i].votos
                                                           : R6(t[i].escanos - t[i].votos);
}

int UltimaSobreUmbral(const TablaPartidos& t, int u) {
  static const long double umbral = R6(0.005L);
  int i = 0;
  while (t[i].votos > umbral) {
    if (i == u) return u;
    ++i;
  }
  return i > 0 ? i - 1 : u;
}

}  // namespace talvero
