#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "construir.h"
#include "plataforma/real6.h"

using namespace talvero;

TEST(TablaPartidos, CuotasYDesviacionesDelEjemplo) {
  int u;
  TablaPartidos t = Construir({{"C", 100, 0}, {"A", 600, 4}, {"B", 300, 1}}, u);
  ASSERT_EQ(u, 2);
  const char* siglas[] = {"A", "B", "C"};
  const long double v[] = {0.6L, 0.3L, 0.1L}, s[] = {0.8L, 0.2L, 0}, d[] = {0.2L, -0.1L, -0.1L};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t[i].sigla, siglas[i]);
    EXPECT_EQ(t[i].votos, R6(v[i]));
    EXPECT_EQ(t[i].escanos, R6(s[i]));
    EXPECT_NEAR(t[i].desviacion, d[i], 1e-11);
  }
}

TEST(TablaPartidos, VotosIgualesConservanElOrdenYSinEscanosTodoEsMenosV) {
  TablaPartidos t = Construir({{"X", 1000, 0}, {"Y", 2000, 0}, {"Z", 1000, 0}, {"W", 1000, 0}});
  EXPECT_EQ(t[0].sigla, "Y");
  EXPECT_EQ(t[1].sigla, "X");
  EXPECT_EQ(t[2].sigla, "Z");
  EXPECT_EQ(t[3].sigla, "W");
  for (const auto& f : t) {
    EXPECT_EQ(f.escanos, 0);
    EXPECT_EQ(f.desviacion, -f.votos);
  }
}

// The exchange sort as described: swap neighbours while a row has more votes
// than the one before it.
void OrdenarPorIntercambios(TablaPartidos& t, int n) {
  for (bool cambio = n > 0; cambio;) {
    cambio = false;
    for (int i = 1; i <= n; ++i)
      if (t[i].votos > t[i - 1].votos) {
        std::swap(t[i], t[i - 1]);
        cambio = true;
      }
  }
}

TEST(OrdenarPorVotos, ElOrdenDelOrdenamientoPorIntercambios) {
  std::mt19937 azar(7);
  for (int caso = 0; caso < 300; ++caso) {
    const int filas = 1 + caso % 257, distintos = 1 + caso % 9;
    TablaPartidos t;
    // Every third case, whole votes of up to 20 bits: keys that differ in
    // bits off the byte boundaries.
    for (int i = 0; i < filas; ++i)
      t.push_back({std::to_string(i),
                   caso % 3 == 2 ? static_cast<long double>(azar() % (1 << (4 + caso % 17)))
                                 : R6(static_cast<long double>(azar() % distintos) / 3),
                   0, 0, 0});
    // Only rows 0..n are sorted; the rows after them stay where they are.
    const int n = caso % 4 == 0 ? filas / 2 : filas - 1;
    TablaPartidos esperada = t;
    OrdenarPorIntercambios(esperada, n);
    OrdenarPorVotos(t, n);
    for (int i = 0; i < filas; ++i) ASSERT_EQ(t[i].sigla, esperada[i].sigla) << caso << " " << i;
  }
}

// Zeros of both signs, negative votes, votes of more bits than a Real6 holds
// and values a double does not hold.
TEST(OrdenarPorVotos, ElOrdenConCerosNegativosYVotosNoReal6) {
  const long double valores[] = {0.0L, -0.0L, R6(1.0L / 3), -R6(1.0L / 3), R6(2.0L / 3),
                                 1.0L / 3, 0.1L, -7.0L, 1e300L, 0x1p-1000L, -0x1p-5000L,
                                 0x1p-5000L};
  std::mt19937 azar(11);
  for (int caso = 0; caso < 300; ++caso) {
    const int filas = 1 + caso % 40, distintos = 2 + caso % 11;
    TablaPartidos t;
    for (int i = 0; i < filas; ++i)
      t.push_back({std::to_string(i), valores[azar() % distintos], 0, 0, 0});
    TablaPartidos esperada = t;
    OrdenarPorIntercambios(esperada, filas - 1);
    OrdenarPorVotos(t, filas - 1);
    for (int i = 0; i < filas; ++i) ASSERT_EQ(t[i].sigla, esperada[i].sigla) << caso << " " << i;
  }
}

TEST(UltimaSobreUmbral, Casos) {
  struct Caso {
    const char* nombre;
    std::vector<Partido> partidos;
    int fila;
  };
  const Caso casos[] = {
      {"un partido", {{"A", 10, 1}}, 0},
      {"0.5/0.496/0.004", {{"A", 500, 1}, {"B", 496, 1}, {"C", 4, 0}}, 1},
      {"exactamente 0.005 no supera", {{"A", 990, 1}, {"B", 5, 0}, {"C", 5, 0}}, 0},
      {"todos por encima", {{"A", 600, 4}, {"B", 300, 1}, {"C", 100, 0}}, 2},
      {"250 iguales de 0.004: todas", Iguales(250, 4, 0), 249},
  };
  for (const auto& c : casos) {
    int u;
    TablaPartidos t = Construir(c.partidos, u);
    EXPECT_EQ(UltimaSobreUmbral(t, u), c.fila) << c.nombre;
  }
}

// The totals are the chain of Real6 roundings R6(R6(0 + x0) + x1)..., bit for
// bit, whatever the counts: whole ones below and across 2^40, fractions,
// large and tiny ones, negative ones and zeros of both signs.
TEST(TotalesYCuotas, TotalesComoLaCadenaDeRedondeos) {
  const long double p40 = std::ldexp(1.0L, 40);
  const std::vector<std::vector<long double>> casos = {
      {3, 5, 0, 1000000},
      {p40 - 2, 1, 1, 7},                 // the sum reaches 2^40
      {p40 + 2, 3},                       // a count beyond 2^40 on its own
      {0.5L, 1.25L, 3},                   // fractions
      {10, -0.0L, 0, 2.0L / 3, 9},        // a zero of each sign, a value not Real6
      {1e30L, 1, std::ldexp(1.0L, -130)}, // large, then tiny
      {-4, 6},                            // a negative count
      {}};
  std::mt19937_64 g(9);
  std::vector<std::vector<long double>> todos = casos;
  for (int k = 0; k < 200; ++k) {  // random whole counts near the edge
    std::vector<long double> c;
    for (int i = 0; i < 50; ++i) c.push_back(static_cast<long double>(g() >> 30));
    todos.push_back(c);
  }
  for (const auto& c : todos) {
    TablaPartidos t;
    long double cadena_v = 0, cadena_s = 0;
    for (long double x : c) {
      t.push_back({"X", x, x, 0, 0});
      cadena_v = R6(cadena_v + x);
      if (x != 0) cadena_s = R6(cadena_s + x);
    }
    long double V, S;
    TotalesYCuotas(t, static_cast<int>(t.size()) - 1, V, S);
    EXPECT_EQ(std::memcmp(&V, &cadena_v, 10), 0) << c.size();
    EXPECT_EQ(std::memcmp(&S, &cadena_s, 10), 0) << c.size();
  }
}
