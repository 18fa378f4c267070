#include <gtest/gtest.h>

#include "construir.h"
#include "indices/indices.h"
#include "plataforma/real6.h"

using namespace talvero;

namespace {

// Electoral and parliamentary value of each dimension.
struct Dimensiones {
  long double frag[2], conc[2], comp[2], lt[2], kw[2], mol[2];
};

struct Caso {
  const char* nombre;
  std::vector<Partido> partidos;
  Dimensiones e;
};

}  // namespace

TEST(SistemaDePartidos, EjemplosTrabajados) {
  const Caso casos[] = {
      {"600/300/100 con 4/1/0",
       {{"A", 600, 4}, {"B", 300, 1}, {"C", 100, 0}},
       {{0.54, 0.32}, {90, 100}, {30, 60}, {2.1739, 1.4706}, {2.4546, 1.6494}, {1.4726, 1.0865}}},
      {"un partido",
       {{"A", 1000, 3}},
       {{0, 0}, {100, 100}, {100, 100}, {1, 1}, {1, 1}, {1, 1}}},
      {"sin escaños",
       {{"A", 600, 0}, {"B", 300, 0}, {"C", 100, 0}},
       {{0.54, 1}, {90, 0}, {30, 0}, {2.1739, 0}, {2.4546, 1}, {1.4726, 0}}},
      // Row 1 holds the most seats: |s0 - s1| and Molinar with row 0's seat share.
      {"más escaños en la fila 1",
       {{"A", 500, 3}, {"B", 400, 6}, {"C", 100, 1}},
       {{0.58, 0.54}, {90, 90}, {10, 30}, {2.3810, 2.1739}, {2.5686, 2.4546}, {1.9637, 2.7486}}},
  };
  for (const auto& c : casos) {
    int u;
    TablaPartidos t = Construir(c.partidos, u);
    long double Qv, Qs;
    SumasCuadrados(t, u, Qv, Qs);
    const long double Q[2] = {Qv, Qs};
    for (int k = 0; k < 2; ++k) {
      bool electoral = k == 0;
      EXPECT_NEAR(Fragmentacion(electoral, Qv, Qs), c.e.frag[k], 5e-5) << c.nombre << k;
      EXPECT_NEAR(Concentracion(electoral, t, u), c.e.conc[k], 5e-5) << c.nombre << k;
      EXPECT_NEAR(Competitividad(electoral, t, u), c.e.comp[k], 5e-5) << c.nombre << k;
      EXPECT_NEAR(NumeroEfectivo(Q[k]), c.e.lt[k], 5e-5) << c.nombre << k;
      EXPECT_NEAR(IndiceKesselmanWildgen(electoral, t, u), c.e.kw[k], 5e-5) << c.nombre << k;
      EXPECT_NEAR(IndiceMolinar(Q[k], electoral, t), c.e.mol[k], 5e-5) << c.nombre << k;
    }
    auto nueve = NumerosDePartidos(t, u, Qv, Qs);
    const long double* filas[3] = {c.e.lt, c.e.kw, c.e.mol};
    for (int f = 0; f < 3; ++f) {
      EXPECT_NEAR(nueve[3 * f], filas[f][0], 5e-5) << c.nombre << f;
      EXPECT_NEAR(nueve[3 * f + 1], filas[f][1], 5e-5) << c.nombre << f;
      EXPECT_EQ(nueve[3 * f + 2], R6(nueve[3 * f] - nueve[3 * f + 1])) << c.nombre << f;
    }
  }
}

TEST(SistemaDePartidos, SumasCuadradosRedondeanCadaSuma) {
  int u;
  TablaPartidos t = Construir({{"A", 600, 4}, {"B", 300, 1}, {"C", 100, 0}}, u);
  long double Qv, Qs;
  SumasCuadrados(t, u, Qv, Qs);
  long double q = 0;
  for (int i = 0; i <= u; ++i) q = R6(q + t[i].votos * t[i].votos);
  EXPECT_EQ(Qv, q);
  EXPECT_NEAR(Qv, 0.46, 1e-11);
  EXPECT_NEAR(Qs, 0.68, 1e-11);
}
