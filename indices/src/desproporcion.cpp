// Disproportionality: how far the seat shares depart from the vote shares.
#include <cmath>

#include "indices/indices.h"
#include "plataforma/real6.h"

namespace talvero {
namespace {

long double SumaAbsDesviaciones(const TablaPartidos& t, int ultima) {
  long double suma = 0;
  for (int i = 0; i <= ultima; ++i) suma += std::fabs(t[i].desviacion);
  return suma;
}

long double SumaCuadradosDesviaciones(const TablaPartidos& t, int ultima) {
  long double suma = 0;
  for (int i = 0; i <= ultima; ++i) suma += t[i].desviacion * t[i].desviacion;
  return suma;
}

// The indices from those sums, u + 1 rows summed.
long double Rae(long double suma_abs, int u) {
  const long double factor = 100.0L / static_cast<long double>(u + 1);
  return R6(factor * suma_abs);
}
long double Gallagher(long double suma_cuadrados) {
  return R6(50.0L * std::sqrt(2.0L * suma_cuadrados));
}

// s/v - 1 of a represented party; 1 stands for an unrepresented one.
long double RazonMenosUno(const FilaPartido& f) { return f.escanos / f.votos - 1; }

// The first row of largest value. Each value is rounded to Real6 before it is
// compared, so that equal values computed alike are ties and the earlier row keeps it.
template <typename Valor>
long double Maximo(const TablaPartidos& t, int u, int& partido, Valor valor) {
  long double max = 0;
  int p = 0;
  for (int i = 0; i <= u; ++i) {
    long double x = R6(valor(t[i]));
    if (x > max) {
      max = x;
      p = i;
    }
  }
  partido = p + 1;
  return max;
}

}  // namespace

long double IndiceSaintLague(const TablaPartidos& t, int u) {
  long double suma = 0;
  for (int i = 0; i <= u; ++i) {
    const FilaPartido& f = t[i];
    suma += f.escanos > 0 ? f.desviacion * f.desviacion / f.votos : f.votos;
  }
  return R6(100.0L * suma);
}

long double IndiceRae(const TablaPartidos& t, int u) { return Rae(SumaAbsDesviaciones(t, u), u); }

std::vector<long double> RaeSucesivos(const TablaPartidos& t, int u) {
  std::vector<long double> r(u + 1);
  long double suma = 0;  // SumaAbsDesviaciones(t, m), step by step
  for (int m = 0; m <= u; ++m) {
    suma += std::fabs(t[m].desviacion);
    r[m] = Rae(suma, m);
  }
  return r;
}

long double IndiceRaeCorregido(const TablaPartidos& t, int u) {
  return IndiceRae(t, UltimaSobreUmbral(t, u));
}

long double IndiceLoosemoreHanby(const TablaPartidos& t, int u) {
  return R6(50.0L * SumaAbsDesviaciones(t, u));
}

long double IndiceMackieRose(long double loosemore_hanby) { return R6(100.0L - loosemore_hanby); }

long double IndiceLijphart(const TablaPartidos& t, int u, int& partido) {
  long double max =
      Maximo(t, u, partido, [](const FilaPartido& f) { return std::fabs(f.desviacion); });
  return R6(100.0L * max);
}

long double IndiceGallagher(const TablaPartidos& t, int u) {
  return Gallagher(SumaCuadradosDesviaciones(t, u));
}

std::vector<long double> GallagherSucesivos(const TablaPartidos& t, int u) {
  std::vector<long double> r(u + 1);
  long double suma = 0;  // SumaCuadradosDesviaciones(t, m), step by step
  for (int m = 0; m <= u; ++m) {
    suma += t[m].desviacion * t[m].desviacion;
    r[m] = Gallagher(suma);
  }
  return r;
}

long double IndiceGallagherLijphart(const TablaPartidos& t, int u) {
  return IndiceGallagher(t, UltimaSobreUmbral(t, u));
}

long double IndiceL1(const TablaPartidos& t, int u) {
  long double suma = 0;
  for (int i = 0; i <= u; ++i) suma += t[i].escanos > 0 ? std::fabs(RazonMenosUno(t[i])) : 1;
  return R6(suma);
}

long double IndiceL2(const TablaPartidos& t, int u) {
  long double suma = 0;
  for (int i = 0; i <= u; ++i) {
    long double a = RazonMenosUno(t[i]);
    suma += t[i].escanos > 0 ? a * a : 1;
  }
  return R6(suma);
}

long double IndiceLoo(const TablaPartidos& t, int u, int& partido) {
  return Maximo(t, u, partido, [](const FilaPartido& f) {
    return f.escanos > 0 ? std::fabs(RazonMenosUno(f)) : 1.0L;
  });
}

}  // namespace talvero
