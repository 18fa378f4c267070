#include <gtest/gtest.h>

#include "apoyo/directorio.h"
#include "construir.h"
#include "indices/indices.h"

using namespace talvero;

namespace {

struct Caso {
  const char* nombre;
  std::vector<Partido> partidos;
  std::vector<long double> posiciones;  // per sorted row; 0 = none
  long double sartori, pp_e, pp_p;
};

}  // namespace

TEST(Polarizacion, EjemplosTrabajados) {
  const Caso casos[] = {
      {"A 2.5 y B 7", {{"A", 600, 5}, {"B", 400, 5}}, {2.5, 7}, 4.5, 4.86, 5.0625},
      // C has no position: its shares do not enter W.
      {"un partido sin posición", {{"A", 600, 5}, {"B", 300, 5}, {"C", 100, 0}},
       {2.5, 7, 0}, 4.5, 4.5, 5.0625},
      {"un solo partido con posición", {{"A", 600, 5}, {"B", 400, 5}}, {0, 4}, 0, 0, 0},
      {"sin posiciones", {{"A", 600, 5}, {"B", 400, 5}}, {0, 0}, 0, 0, 0},
      // Nobody positioned holds a seat: W = 0 in the parliamentary version.
      {"posicionados sin escaños", {{"A", 600, 1}, {"B", 300, 0}, {"C", 100, 0}},
       {0, 3, 6}, 3, 1.6875, 0},
      // The scale top is 10: positions above it give high - 10.
      {"por encima de 10", {{"A", 600, 5}, {"B", 400, 5}}, {12, 15}, 5, 2.16, 2.25},
  };
  for (const auto& c : casos) {
    int u;
    TablaPartidos t = Construir(c.partidos, u);
    for (int i = 0; i <= u; ++i) t[i].desviacion = c.posiciones[i];
    EXPECT_NEAR(PolarizacionSartori(t, u), c.sartori, 1e-9) << c.nombre;
    EXPECT_NEAR(PolarizacionPonderada(true, t, u), c.pp_e, 1e-9) << c.nombre;
    EXPECT_NEAR(PolarizacionPonderada(false, t, u), c.pp_p, 1e-9) << c.nombre;
  }
}

TEST_F(EnDirectorio, LeerPosicionesDelFichero) {
  // Inner blanks are dropped (P S is PS); the first block wins; 0 means no position.
  Poner("siglapo.txt",
        "posiciones\r\n 2.5\r\nA\r\nP S\r\n\r\n\r\n7 derecha\r\nB\r\nA\r\n\r\n0\r\nC\r\n");
  int u;
  TablaPartidos t =
      Construir({{"A", 500, 3}, {"B", 300, 2}, {"PS", 100, 1}, {"C", 60, 0}, {"X", 40, 0}}, u);
  ASSERT_TRUE(LeerPosiciones("", t, u));
  const long double esperado[] = {2.5, 7, 2.5, 0, 0};
  for (int i = 0; i <= u; ++i) EXPECT_EQ(t[i].desviacion, esperado[i]) << t[i].sigla;

  std::filesystem::create_directory("otro");
  ASSERT_TRUE(LeerPosiciones("otro/", t, u) == false);
  for (int i = 0; i <= u; ++i) EXPECT_EQ(t[i].desviacion, 0) << "sin fichero: " << t[i].sigla;
}

TEST_F(EnDirectorio, PonerPosicionesDesdeBloquesLeidos) {
  Poner("siglapo.txt", "x\r\n3.5\r\nB\r\n\r\n6\r\nA\r\n");
  EntradaTexto f;
  f.AbrirObligatorio("siglapo.txt");
  BloquesFichero b = LeerBloques(f, true);
  int u;
  TablaPartidos t = Construir({{"A", 500, 3}, {"B", 300, 2}}, u);
  t[0].desviacion = 0.2L;
  PonerPosiciones(b, t, u);
  EXPECT_EQ(t[0].desviacion, 6);
  EXPECT_EQ(t[1].desviacion, 3.5);
}
