#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "construir.h"
#include "indices/indices.h"

using namespace talvero;

namespace {

struct Valores {
  long double sl, rae, raeco, lh, mr, lij;
  int lij_partido;
  long double g, gl, l1, l2, loo;
  int loo_partido;
};

struct Caso {
  const char* nombre;
  std::vector<Partido> partidos;
  Valores esperado;
};

}  // namespace

TEST(Desproporcionalidad, EjemplosTrabajados) {
  const Caso casos[] = {
      {"600/300/100 con 4/1/0",
       {{"A", 600, 4}, {"B", 300, 1}, {"C", 100, 0}},
       {20, 13.3333, 13.3333, 20, 80, 20, 1, 17.3205, 17.3205, 1.6667, 1.2222, 1, 3}},
      {"proporcionalidad perfecta",
       {{"A", 500, 5}, {"B", 300, 3}, {"C", 200, 2}},
       {0, 0, 0, 0, 100, 0, 1, 0, 0, 0, 0, 0, 1}},
      {"un partido", {{"A", 1000, 7}}, {0, 0, 0, 0, 100, 0, 1, 0, 0, 0, 0, 0, 1}},
      {"sin escaños",
       {{"A", 600, 0}, {"B", 300, 0}, {"C", 100, 0}},
       {100, 33.3333, 33.3333, 50, 50, 60, 1, 47.9583, 47.9583, 3, 3, 1, 1}},
      // Every |d| is 0.25 and every a is 1: both maxima name the first row.
      {"empates",
       {{"A", 250, 2}, {"B", 250, 2}, {"C", 250, 0}, {"D", 250, 0}, {"E", 0, 0}},
       {100, 25, 25, 50, 50, 25, 1, 35.3553, 35.3553, 4, 4, 1, 1}},
      {"umbral: 0.5/0.496/0.004",
       {{"A", 500, 6}, {"B", 496, 4}, {"C", 4, 0}},
       {4.2581, 6.6667, 9.8, 10, 90, 10, 1, 9.8061, 9.8020, 1.3935, 1.0775, 1, 3}},
      {"umbral: 0.005 exacto queda fuera",
       {{"A", 990, 1}, {"B", 5, 0}, {"C", 5, 0}},
       {1.0101, 0.6667, 1, 1, 99, 1, 1, 0.8660, 0.7071, 2.0101, 2.0001, 1, 2}},
      // Nobody above 0.5 %: the corrected indices take every row.
      {"250 partidos iguales, 100 con escaño", [] {
         auto p = Iguales(100, 4, 1);
         for (auto& x : Iguales(150, 4, 0)) p.push_back(x);
         return p;
       }(),
       {150, 0.48, 0.48, 60, 40, 0.6, 1, 5.4772, 5.4772, 300, 375, 1.5, 1}},
  };
  for (const auto& c : casos) {
    int u;
    TablaPartidos t = Construir(c.partidos, u);
    const Valores& e = c.esperado;
    int lij = 0, loo = 0;
    long double lh = IndiceLoosemoreHanby(t, u);
    EXPECT_NEAR(IndiceSaintLague(t, u), e.sl, 5e-4) << c.nombre;
    EXPECT_NEAR(IndiceRae(t, u), e.rae, 5e-4) << c.nombre;
    EXPECT_NEAR(IndiceRaeCorregido(t, u), e.raeco, 5e-4) << c.nombre;
    EXPECT_NEAR(lh, e.lh, 5e-4) << c.nombre;
    EXPECT_NEAR(IndiceMackieRose(lh), e.mr, 5e-4) << c.nombre;
    EXPECT_NEAR(IndiceLijphart(t, u, lij), e.lij, 5e-4) << c.nombre;
    EXPECT_EQ(lij, e.lij_partido) << c.nombre;
    EXPECT_NEAR(IndiceGallagher(t, u), e.g, 5e-4) << c.nombre;
    EXPECT_NEAR(IndiceGallagherLijphart(t, u), e.gl, 5e-4) << c.nombre;
    EXPECT_NEAR(IndiceL1(t, u), e.l1, 5e-4) << c.nombre;
    EXPECT_NEAR(IndiceL2(t, u), e.l2, 5e-4) << c.nombre;
    EXPECT_NEAR(IndiceLoo(t, u, loo), e.loo, 5e-4) << c.nombre;
    EXPECT_EQ(loo, e.loo_partido) << c.nombre;
  }
}

TEST(Desproporcionalidad, ValoresEnterosSalenExactos) {
  // The report prints whole values without decimals: these must come out exact.
  int u;
  TablaPartidos t = Construir({{"A", 500, 5}, {"B", 300, 3}, {"C", 200, 2}}, u);
  int p;
  EXPECT_EQ(IndiceSaintLague(t, u), 0);
  EXPECT_EQ(IndiceLijphart(t, u, p), 0);
  EXPECT_EQ(IndiceMackieRose(IndiceLoosemoreHanby(t, u)), 100);
}

// The indices of the first m rows, for every m at once, are the indices of
// the table ending at row m - 1, to the last bit.
TEST(Desproporcionalidad, SucesivosComoCadaTabla) {
  std::mt19937_64 azar(7);
  for (int caso = 0; caso < 50; ++caso) {
    std::vector<Partido> partidos;
    const int filas = 1 + static_cast<int>(azar() % 120);
    for (int i = 0; i < filas; ++i) {
      std::string sigla = "P";
      sigla += std::to_string(i);
      partidos.push_back({sigla, static_cast<long double>(azar() % 2000000),
                          static_cast<long double>(azar() % 40)});
    }
    partidos[0].votos += 1;  // one party with votes at least
    int u;
    const TablaPartidos t = Construir(partidos, u);
    const auto rae = RaeSucesivos(t, u), gallagher = GallagherSucesivos(t, u);
    ASSERT_EQ(rae.size(), static_cast<std::size_t>(u + 1));
    ASSERT_EQ(gallagher.size(), static_cast<std::size_t>(u + 1));
    for (int m = 0; m <= u; ++m) {
      const long double r = IndiceRae(t, m), g = IndiceGallagher(t, m);
      EXPECT_EQ(std::memcmp(&rae[m], &r, 10), 0) << caso << " " << m;
      EXPECT_EQ(std::memcmp(&gallagher[m], &g, 10), 0) << caso << " " << m;
    }
  }
}
