// Fragmentation, concentration, competitiveness and numbers of parties, from
// the vote shares (electoral) or the seat shares (parliamentary).
#include <cmath>

#include "indices/indices.h"
#include "plataforma/real6.h"

namespace talvero {
namespace {

long double Cuota(bool electoral, const FilaPartido& f) {
  return electoral ? f.votos : f.escanos;
}

}  // namespace

void SumasCuadrados(const TablaPartidos& t, int u, long double& Qv, long double& Qs) {
  Qv = 0;
  Qs = 0;
  for (int i = 0; i <= u; ++i) {
    Qv = R6(Qv + t[i].votos * t[i].votos);
    Qs = R6(Qs + t[i].escanos * t[i].escanos);
  }
}

long double Fragmentacion(bool electoral, long double Qv, long double Qs) {
  return R6(1.0L - (electoral ? Qv : Qs));
}

long double Concentracion(bool electoral, const TablaPartidos& t, int u) {
  long double p0 = Cuota(electoral, t[0]);
  return R6(100.0L * (u == 0 ? p0 : p0 + Cuota(electoral, t[1])));
}

long double Competitividad(bool electoral, const TablaPartidos& t, int u) {
  if (u == 0) return R6(100.0L * Cuota(electoral, t[0]));
  long double dif = electoral ? t[0].votos - t[1].votos : std::fabs(t[0].escanos - t[1].escanos);
  return R6(100.0L * dif);
}

long double NumeroEfectivo(long double Q) { return Q > 0 ? R6(1.0L / Q) : 0; }

long double IndiceKesselmanWildgen(bool electoral, const TablaPartidos& t, int u) {
  long double H = 0;
  // Seat shares take few values: an equal one reuses the logarithm of the
  // last few computed.
  long double cuotas[8] = {}, logs[8] = {};
  int vistas = 0;
  for (int i = 0; i <= u; ++i) {
    long double p = Cuota(electoral, t[i]);
    if (!(p > 0)) continue;
    if (electoral) {
      H += p * std::log(p);
      continue;
    }
    int k = 0;
    while (k < vistas && k < 8 && cuotas[k] != p) ++k;
    if (k == vistas || k == 8) {
      k = vistas++ % 8;
      cuotas[k] = p;
      logs[k] = std::log(p);
    }
    H += p * logs[k];
  }
  return R6(std::exp(-H));
}

long double IndiceMolinar(long double Q, bool electoral, const TablaPartidos& t) {
  if (Q == 0) return 0;
  long double p0 = Cuota(electoral, t[0]);
  long double P = Q - p0 * p0;
  return R6(P / (Q * Q) + 1.0L);
}

std::array<long double, 9> NumerosDePartidos(const TablaPartidos& t, int u, long double Qv,
                                             long double Qs) {
  std::array<long double, 9> r{};
  r[0] = NumeroEfectivo(Qv);
  r[1] = NumeroEfectivo(Qs);
  r[3] = IndiceKesselmanWildgen(true, t, u);
  r[4] = IndiceKesselmanWildgen(false, t, u);
  r[6] = IndiceMolinar(Qv, true, t);
  r[7] = IndiceMolinar(Qs, false, t);
  for (int k = 0; k < 9; k += 3) r[k + 2] = R6(r[k] - r[k + 1]);
  return r;
}

}  // namespace talvero
