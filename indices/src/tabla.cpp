#include "indices/tabla.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "plataforma/real6.h"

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

namespace {

// When every vote is a Real6 value (EsReal6) and there are at most 256 rows, each
// (votes, row) pair as one integer in the pairs' order, from the bits of the
// extended value: exponent and top 39 fraction bits made monotonic over both
// signs (zero of either sign as one), complemented for the descending order,
// with the row below them.
bool ClavesDeOrden(const TablaPartidos& t, int n, std::vector<std::uint64_t>& claves) {
  if (n >= 256) return false;
  claves.resize(n + 1);
  constexpr std::uint64_t kCero = std::uint64_t{1} << 54;
  for (int i = 0; i <= n; ++i) {
    const Extendido x = Partes(t[i].votos);
    if (!EsReal6(x)) return false;
    const auto [m, se] = x;
    const std::uint64_t e = se & 0x7FFF;
    std::uint64_t orden = kCero;
    if (e != 0 || m != 0) {
      const std::uint64_t magnitud = e << 39 | (m >> 24 & ((std::uint64_t{1} << 39) - 1));
      orden = se & 0x8000 ? kCero - magnitud : kCero + magnitud;
    }
    claves[i] = (2 * kCero - orden) << 8 | static_cast<std::uint64_t>(i);
  }
  return true;
}

// The keys sorted ascending by a least-significant-digit radix sort on 8-bit
// digits, each starting at the lowest bit not yet sorted on where two keys
// differ: no branch on the keys' order. The low byte is the row, ascending as
// the keys are made, and needs no pass. The counts of every digit are taken
// in one reading of the keys (at most 256: they fit 16 bits). volnivel's
// benchmark (bench_volnivel_run) takes 11 % less time with it than with
// std::sort of the same keys (whole runs, paired: medians 0.032 s and 0.036 s).
void OrdenarClaves(std::vector<std::uint64_t>& claves) {
  std::uint64_t todos = ~std::uint64_t{0}, alguno = 0;
  for (std::uint64_t c : claves) {
    todos &= c;
    alguno |= c;
  }
  int desde[8], pasadas = 0;
  for (std::uint64_t difieren = (todos ^ alguno) & ~std::uint64_t{0xFF}; difieren != 0;) {
    desde[pasadas] = std::countr_zero(difieren);
    difieren &= ~(std::uint64_t{0xFF} << desde[pasadas++]);
  }
  std::uint16_t cuenta[8][257];
  for (int p = 0; p < pasadas; ++p) std::fill(cuenta[p], cuenta[p] + 257, 0);
  for (std::uint64_t c : claves)
    for (int p = 0; p < pasadas; ++p) ++cuenta[p][(c >> desde[p] & 0xFF) + 1];
  std::vector<std::uint64_t> otra(claves.size());
  for (int p = 0; p < pasadas; ++p) {
    std::uint16_t* cp = cuenta[p];
    for (int b = 0; b < 256; ++b) cp[b + 1] = static_cast<std::uint16_t>(cp[b + 1] + cp[b]);
    for (std::uint64_t c : claves) otra[cp[c >> desde[p] & 0xFF]++] = c;
    claves.swap(otra);
  }
}

}  // namespace

std::vector<int> OrdenPorVotos(const TablaPartidos& t, int n) {
  std::vector<int> filas(n + 1);
  std::vector<std::uint64_t> claves;
  if (ClavesDeOrden(t, n, claves)) {
    if (!std::is_sorted(claves.begin(), claves.end())) OrdenarClaves(claves);
    for (int i = 0; i <= n; ++i) filas[i] = static_cast<int>(claves[i] & 0xFF);
    return filas;
  }
  const bool dobles = std::all_of(t.begin(), t.begin() + n + 1, [](const FilaPartido& f) {
    return static_cast<long double>(static_cast<double>(f.votos)) == f.votos;
  });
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

namespace {

// A whole number 0 <= x < 2^40 (either zero among them), read from the bits of
// x; -1 for any other value.
std::int64_t Entero40(const long double& x) {
  const auto [m, se] = Partes(x);
  if (m == 0 && (se & 0x7FFF) == 0) return 0;
  const int e = se - 16383;  // negative for a negative x
  if (e < 0 || e >= 40 || !(m >> 63) || (m << (e + 1)) != 0) return -1;
  return static_cast<std::int64_t>(m >> (63 - e));
}

// R6(... R6(R6(0 + x0) + x1) ... + xu). While the sum is a whole number below
// 2^40 every step is exact and R6 leaves it as it is: it is summed as an
// integer, off the chain of roundings.
long double SumaR6(const TablaPartidos& t, int u, long double FilaPartido::*campo) {
  std::int64_t entera = 0;
  int i = 0;
  for (; i <= u; ++i) {
    const std::int64_t k = Entero40(t[i].*campo);
    if (k < 0 || entera + k >= (std::int64_t{1} << 40)) break;
    entera += k;
  }
  long double suma = static_cast<long double>(entera);
  for (; i <= u; ++i)
    if (t[i].*campo != 0) suma = R6(suma + t[i].*campo);
  return suma;
}

}  // namespace

void TotalesYCuotas(TablaPartidos& t, int u, long double& V, long double& S) {
  V = SumaR6(t, u, &FilaPartido::votos);
  S = SumaR6(t, u, &FilaPartido::escanos);
  const bool con_escanos = S > 0;
  for (int i = 0; i <= u; ++i) {  // each row on its own: shares, then deviation
    FilaPartido& f = t[i];
    f.votos = R6(f.votos / V);
    if (con_escanos) f.escanos = R6(f.escanos / S);
    f.desviacion = R6(f.escanos - f.votos);
  }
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
