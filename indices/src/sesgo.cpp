// Bias towards large parties: least-squares and robust slopes of seat shares
// against vote shares.
#include "indices/indices.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"

namespace talvero {
namespace {

bool CuotasDeVotoIguales(const TablaPartidos& t, int m) {
  for (int i = 1; i <= m; ++i)
    if (t[i].votos != t[0].votos) return false;
  return true;
}

ParSesgo Robusto(const TablaPartidos& t, int m) {
  ParSesgo par;
  long double pendiente;
  if (PendienteRobusta(t, m, pendiente)) {
    par.indice = pendiente;
    par.companero = 1;
  } else {
    SesgoNoCalculable(par);
  }
  return par;
}

}  // namespace

void SesgoNoCalculable(ParSesgo& par) {
  par.indice = 0;
  par.companero = -1;
}

bool UltimaRepresentada(const TablaPartidos& t, int u, int& p) {
  p = 0;
  while (t[p].escanos > 0) {
    if (p == u) return true;
    ++p;
  }
  if (p == 0) return false;
  --p;
  return true;
}

bool UltimaConEscanos(const TablaPartidos& t, int u, int& p) {
  for (p = u; p > 0 && t[p].escanos == 0; --p) {
  }
  return t[p].escanos != 0;
}

namespace {

// The sums of the least-squares slope over rows 0..m, in row order.
struct SumasRegresion {
  long double Pvs = 0, Pvv = 0, Pss = 0, Sv = 0, Ss = 0;
  void Sumar(const FilaPartido& f) {
    long double v = f.votos, s = f.escanos;
    Pvs += v * s;
    Pvv += v * v;
    Pss += s * s;
    Sv = R6(Sv + v);
    Ss = R6(Ss + s);
  }
};

ParSesgo Regresion(const TablaPartidos& t, int m, const SumasRegresion& sumas) {
  ParSesgo par;
  // One row, or every vote share the same: the slope is undefined.
  if (CuotasDeVotoIguales(t, m)) {
    SesgoNoCalculable(par);
    return par;
  }
  const auto& [Pvs, Pvv, Pss, Sv, Ss] = sumas;
  const long double N = m + 1;
  long double Sxy = Pvs - Ss * Sv / N;
  long double Sxx = Pvv - Sv * Sv / N;
  long double Syy = Pss - Ss * Ss / N;
  if (!(Sxx > 0)) {
    SesgoNoCalculable(par);
    return par;
  }
  par.indice = R6(Sxy / Sxx);
  if (Syy * Sxx < 1E-15L) {
    par.companero = -1;
  } else {
    long double r2 = R6(Sxy * Sxy / (Syy * Sxx));
    par.companero = R6(r2 * 100.0L);
  }
  return par;
}

}  // namespace

ParSesgo RegresionSesgo(const TablaPartidos& t, int m) {
  SumasRegresion sumas;
  for (int i = 0; i <= m; ++i) sumas.Sumar(t[i]);
  return Regresion(t, m, sumas);
}

std::array<ParSesgo, 3> SesgosRegresion(const TablaPartidos& t, int u) {
  // The sums over rows 0..m are those of the first m + 1 rows of the pass
  // over all of them.
  int m[3] = {u, -1, -1}, p;
  if (UltimaRepresentada(t, u, p) && p >= 2) m[1] = p;
  if (UltimaConEscanos(t, u, p) && p >= 2) m[2] = p;
  std::array<ParSesgo, 3> pares;
  SumasRegresion sumas;
  for (int i = 0; i <= u; ++i) {
    sumas.Sumar(t[i]);
    for (int k = 0; k < 3; ++k)
      if (m[k] == i) pares[k] = Regresion(t, i, sumas);
  }
  for (int k = 1; k < 3; ++k)
    if (m[k] < 0) SesgoNoCalculable(pares[k]);
  return pares;
}

bool PendienteRobusta(const TablaPartidos& t, int m, long double& pendiente) {
  long long k = RedondearPar(static_cast<long double>(m + 2) / 6.0L);
  if (k == 0) return false;
  int j = static_cast<int>(k) - 1;
  int r = m - j;
  if (r <= j) return false;
  long double dv = t[r].votos - t[j].votos;
  if (dv == 0) return false;  // equal vote shares: no slope
  pendiente = R6((t[r].escanos - t[j].escanos) / dv);
  return true;
}

ParSesgo SesgoCoxShugart(const TablaPartidos& t, int u) { return RegresionSesgo(t, u); }

ParSesgo SesgoCorregido(const TablaPartidos& t, int u) {
  ParSesgo par;
  int p;
  if (!UltimaRepresentada(t, u, p) || p < 2)
    SesgoNoCalculable(par);
  else
    par = RegresionSesgo(t, p);
  return par;
}

ParSesgo SesgoCorregidoFin(const TablaPartidos& t, int u) {
  ParSesgo par;
  int p;
  if (!UltimaConEscanos(t, u, p) || p < 2)
    SesgoNoCalculable(par);
  else
    par = RegresionSesgo(t, p);
  return par;
}

ParSesgo SesgoRobusto(const TablaPartidos& t, int u) { return Robusto(t, u); }

ParSesgo SesgoRobustoRep(const TablaPartidos& t, int u) {
  ParSesgo par;
  int p;
  if (UltimaRepresentada(t, u, p))
    par = Robusto(t, p);
  else
    SesgoNoCalculable(par);
  return par;
}

ParSesgo SesgoRobustoRepFin(const TablaPartidos& t, int u) {
  ParSesgo par;
  int p;
  if (UltimaConEscanos(t, u, p))
    par = Robusto(t, p);
  else
    SesgoNoCalculable(par);
  return par;
}

ParSesgo SesgoRobusto05(const TablaPartidos& t, int u) {
  return Robusto(t, UltimaSobreUmbral(t, u));
}

}  // namespace talvero
