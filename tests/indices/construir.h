// Party tables for the index tests, built the way the loaders build them.
#pragma once
#include <string>
#include <vector>

#include "indices/tabla.h"

struct Partido {
  std::string sigla;
  long double votos, escanos;
};

// Loads the rows, sorts them, and turns rows 0..u into shares (u = last row
// with votes).
inline talvero::TablaPartidos Construir(const std::vector<Partido>& partidos, int& u) {
  talvero::TablaPartidos t;
  for (const auto& p : partidos) t.push_back({p.sigla, p.votos, p.escanos, 0, 0});
  const int n = static_cast<int>(t.size()) - 1;
  talvero::OrdenarPorVotos(t, n);
  u = -1;
  while (u < n && t[u + 1].votos > 0) ++u;
  long double V, S;
  talvero::TotalesYCuotas(t, u, V, S);
  return t;
}

inline talvero::TablaPartidos Construir(const std::vector<Partido>& partidos) {
  int u;
  return Construir(partidos, u);
}

// `k` parties with the same votes and seats.
inline std::vector<Partido> Iguales(int k, long double votos, long double escanos) {
  std::vector<Partido> r;
  for (int i = 0; i < k; ++i) {
    std::string sigla = "P";
    sigla += std::to_string(i);
    r.push_back({sigla, votos, escanos});
  }
  return r;
}
