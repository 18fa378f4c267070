// dimnivel's steps on small working directories built in the test.
#include <algorithm>
#include <cmath>
#include <sys/resource.h>

#include "apoyo/base.h"
#include "apoyo/directorio.h"
#include "apoyo/fallo.h"
#include "bdpart/bdpart.h"
#include "dimnivel.h"
#include "formatos/registros.h"
#include "plataforma/real6.h"

namespace talvero {
namespace {

struct Partido {
  std::array<std::uint8_t, 5> c;
  std::string sigla;
  std::uint8_t pane;
  long double votos, escanos;
};

class Dimnivel : public EnDirectorio {
 protected:
  // Partido.bda with levels 0..last, Talvero.cfg and the level files.
  void Base(const std::vector<Partido>& ps, int ultimo = 1) {
    std::vector<RegPartido> rs;
    for (const auto& p : ps)
      rs.push_back({.ultimo = static_cast<std::uint8_t>(ultimo), .codigos = p.c,
                    .sigla = p.sigla, .pane = p.pane, .votos = p.votos, .escanos = p.escanos});
    Poner("Partido.bda", prueba::BaseDePartidos(rs));
    Poner("Talvero.cfg", "Niveles\r\nPais\r\nRegion\r\nProvin\r\n");
  }
  void Nivel(const std::string& nombre, const std::vector<std::array<std::uint8_t, 5>>& items,
             int ultimo = 1) {
    const auto u = static_cast<std::uint8_t>(ultimo);
    std::vector<RegItem> rs;
    for (std::size_t k = 0; k < items.size(); ++k)
      rs.push_back({.ultimo = u, .codigos = items[k], .nombre = nombre + std::to_string(k)});
    RegItem cabecera;
    cabecera.ultimo = u;
    Poner(nombre + ".cg", prueba::FicheroNivel(nombre, rs, cabecera));
  }
  static std::vector<long double> Reales(const std::string& fichero) {
    return prueba::Reales(fichero);
  }
  static RegItem Item(const std::string& fichero, int registro) {
    const std::string b = Bytes(fichero);
    return DecodificarRegItem(reinterpret_cast<const std::uint8_t*>(b.data() + 32 * registro));
  }
};

TEST_F(Dimnivel, LosEscanosDanElTipoDeDistritoYSoloSeEscribenItemsConResultados) {
  Base({{{1, 9}, "A", 0, 100, 72.7}, {{1, 1}, "A", 0, 10, 30}, {{1, 2}, "A", 0, 10, 31},
        {{1, 3}, "A", 0, 10, 12.7}, {{1, 4}, "A", 0, 0, 5}});
  // Item 3 has no record, item 4 only a party without votes.
  Nivel("Region", {{1, 1}, {1, 2}, {1, 5}, {1, 3}, {1, 4}});
  const std::string antes = Bytes("Region.cg");
  Corrida c("");
  CalculoNiveles(c, 1);
  const std::array<std::pair<int, int>, 3> esperado = {{{30, 4}, {31, 5}, {12, 4}}};
  for (int k : {1, 2, 4}) {
    const RegItem r = Item("Region.cg", k);
    const auto [escanos, tipo] = esperado[k == 4 ? 2 : k - 1];
    EXPECT_EQ(r.cuenta, escanos) << k;
    EXPECT_EQ(r.tipo, tipo) << k;
    EXPECT_EQ(r.votos, 10) << k;
  }
  for (int k : {3, 5}) EXPECT_EQ(Bytes("Region.cg").substr(32 * k, 32), antes.substr(32 * k, 32));
  const auto dd = Reales("D1.DD");
  ASSERT_EQ(dd.size(), 2u + 53 * 3);
  EXPECT_EQ(dd[0], 2);
  EXPECT_EQ(dd[1], 1);
  EXPECT_FALSE(Existe("nivel.aux"));  // renamed over the level file
}

TEST_F(Dimnivel, SinItemsConResultadosNoHayFicheroDeIndicesYElDeNivelQuedaIgual) {
  Base({{{1, 9}, "A", 0, 100, 1}});
  Nivel("Region", {{1, 1}, {1, 2}});
  const std::string antes = Bytes("Region.cg");
  Corrida c("");
  CalculoNiveles(c, 1);
  EXPECT_FALSE(Existe("D1.DD"));
  EXPECT_EQ(Bytes("Region.cg"), antes);
  EXPECT_EQ(Bytes("nivel.aux"), antes);
}

TEST_F(Dimnivel, VectorDeIndicesDeLaTablaTrabajada) {
  Base({{{1, 9}, "A", 0, 600, 4}, {{1, 9}, "B", 0, 300, 1}, {{1, 9}, "C", 0, 100, 0}});
  Nivel("Pais", {{1, 9}});
  Corrida c("");
  CalculoNiveles(c, 0);
  const auto dd = Reales("D0.DD");
  ASSERT_EQ(dd.size(), 2u + 53);
  const std::vector<long double> v(dd.begin() + 9, dd.end());  // values 1..46
  const std::vector<std::pair<int, long double>> esperado = {
      {1, 20},       {2, 13.333},  {3, 13.333}, {4, 20},      {5, 80},       {6, 20},
      {7, 1},        {8, 17.321},  {9, 17.321}, {10, 1.6667}, {11, 1.2222},  {12, 1},
      {13, 3},       {14, 1.6316}, {15, 97.2672}, {16, 0},      {17, -1},      {18, 0},
      {19, -1},      {20, 1.6},    {21, 1},     {22, 0},      {23, -1},      {24, 0},
      {25, -1},      {26, 1.6},    {27, 1},     {28, 0.54},   {29, 0.32},    {30, 90},
      {31, 100},     {32, 30},     {33, 60},    {34, 2.1739}, {35, 1.4706},  {36, 0.7033},
      {37, 2.4545},  {38, 1.6494}, {39, 0.8051}, {40, 1.4726}, {41, 1.0865}, {42, 0.3861},
      {43, 0},       {44, 0},      {45, 0},     {46, 0}};
  for (auto [k, x] : esperado) EXPECT_NEAR(v[k - 1], x, 6e-4) << "value " << k;
}

// Upper items with codes 105 and 205 at level 1; lower items at level 2.
class Regionalismo : public Dimnivel {
 protected:
  void SetUp() override {
    Dimnivel::SetUp();
    Base({{{1, 105, 9}, "A", 0, 600, 3}, {{1, 105, 9}, "B", 1, 400, 2},
          {{1, 105, 1}, "A", 0, 300, 1}, {{1, 105, 1}, "B", 1, 200, 1},
          {{1, 205, 9}, "A", 0, 500, 1}, {{1, 205, 9}, "B", 1, 500, 1},
          {{1, 205, 2}, "A", 0, 500, 1}, {{1, 205, 2}, "B", 1, 500, 1}},
         2);
    Nivel("Region", {{1, 105, 9}, {1, 205, 9}}, 2);
    Nivel("Provin", {{1, 105, 1}, {1, 205, 2}}, 2);
  }
  void Comprobar();
  // VRta, VRtaD, VRDe, VRD of the only lower item of the upper item `codigo`.
  std::vector<long double> Valores(int codigo) {
    const auto r = Reales("R1_2_" + std::to_string(codigo) + ".REG");
    EXPECT_EQ(r.size(), 22u);
    return {r.begin() + 18, r.end()};
  }
};

TEST_F(Regionalismo, UnItemInferiorIdenticoDaCerosYLosCodigosSeEscribenEnteros) {
  Poner("siglaso.txt", "2\r\nA\r\n\r\nB\r\n");
  Corrida c("");
  CalculoRegionalismo(c, 1, 2);
  EscribirRegionales(c);
  EXPECT_EQ(FicheroRegionalismo("d/", 1, 3, 123, "REG"), "d/R1_3_123.REG");
  const auto v = Valores(105);
  EXPECT_EQ(v[0], 40);  // B is PANE: 200 of 500
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 0);
  EXPECT_EQ(v[3], 0);  // a single lower item is its own mean
  EXPECT_EQ(Reales("R1_2_105.REG")[1], 40);
  EXPECT_TRUE(Existe("R1_2_205.REG"));
  EXPECT_TRUE(Existe("R1_2_205.AUX"));
}

TEST_F(Regionalismo, UnaSiglaQueFaltaEnLasClasesNoSeEmpareja) {
  Poner("siglaso.txt", "1\r\nA\r\n");
  Corrida c("");
  CalculoRegionalismo(c, 1, 2);
  EscribirRegionales(c);
  // B's 40 % of the lower item goes nowhere: VRDe = 50 x (0 + 0.4).
  EXPECT_NEAR(Valores(105)[2], 20, 1e-9);
  EXPECT_NEAR(Valores(205)[2], 25, 1e-9);
}

TEST_F(Regionalismo, DosSiglasDeUnaClaseSeJuntanEnLaPrimeraFilaSuperior) {
  Poner("siglaso.txt", "2\r\nA\r\nB\r\n");
  Corrida c("");
  CalculoRegionalismo(c, 1, 2);
  EscribirRegionales(c);
  // Both parties of the lower item map onto A: a = (1, 0) against (0.6, 0.4).
  EXPECT_NEAR(Valores(105)[2], 40, 1e-9);
  const auto aux = Reales("R1_2_105.AUX");
  ASSERT_EQ(aux.size(), 11u + 12);
  EXPECT_EQ(aux[21], 1);
  EXPECT_EQ(aux[22], 0);
}

// The report and the matrix read the regionalism files as this run wrote
// them (kept in memory) or, in a later run, from the disk: the same text.
TEST_F(Regionalismo, ElInformeYLaMatrizSonIgualesDesdeMemoriaYDesdeDisco) {
  Poner("siglaso.txt", "2\r\nA\r\n\r\nB\r\n");
  Poner("regiona.cab", "cabecera\r\n");
  std::string informe[2], matriz[2];
  for (int k = 0; k < 2; ++k) {
    Corrida c("");
    if (k == 0) {
      CalculoRegionalismo(c, 1, 2);
      EscribirRegionales(c);
    }
    SalidaTexto out;
    out.Crear("informe.out");
    InformeRegionalismo(out, c, 1, 2, true);
    out.Cerrar();
    MatrizRegional(c, 1, 2);
    informe[k] = Bytes("informe.out");
    matriz[k] = Bytes("MatriReg.txt");
  }
  EXPECT_NE(informe[0].find("Total voto PANE"), std::string::npos);
  EXPECT_EQ(informe[0], informe[1]);
  EXPECT_EQ(std::count(matriz[0].begin(), matriz[0].end(), '\n'), 2 * 5);  // 2 upper items
  EXPECT_EQ(matriz[0], matriz[1]);
}

TEST_F(Regionalismo, SinFicheroDeClasesTerminaEnLaPrimeraPrueba) {
  // The tables built here, or kept from the level step (which leaves the
  // party work file at another item).
  for (bool niveles_antes : {false, true}) {
    SCOPED_TRACE(niveles_antes);
    {
      Corrida c("");
      if (niveles_antes) {
        CalculoNiveles(c, 1);
        CalculoNiveles(c, 2);
      }
      EXPECT_FALLO(CalculoRegionalismo(c, 1, 2), 2, "siglaso.txt");
    }
    Comprobar();
  }
}

void Regionalismo::Comprobar() {
  // The work files stay as they were then: the upper item's header and the
  // lower item's block, and the lower item's table rows (written as the run ends).
  const auto aux = Reales("R1_2_105.AUX");
  ASSERT_EQ(aux.size(), 18u);
  EXPECT_EQ(aux[0], 0);
  EXPECT_EQ(aux[1], 40);
  const std::string bloque = Bytes("R1_2_105.AUX").substr(66, 32);
  EXPECT_EQ(DecodificarRegItem(reinterpret_cast<const std::uint8_t*>(bloque.data())).nombre,
            "Provin0");
  EXPECT_FALSE(Existe("R1_2_105.REG"));
  const std::string partido = Bytes("partido.aux");
  ASSERT_EQ(partido.size(), 70u);
  EXPECT_EQ(DecodificarFila(reinterpret_cast<const std::uint8_t*>(partido.data())).votos, 300);
}

// A database may hold far more distinct acronyms than the acronym list admits;
// comparing them takes memory for the acronyms, not for every pair of them.
TEST_F(Dimnivel, MuchasSiglasDistintasSeComparanConPocaMemoria) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit does not suit the sanitizer";
#endif
  Poner("siglaso.txt", "2\r\nA\r\nB\r\n\r\nC\r\n");
  auto probar = [] {
    const rlimit limite{256u << 20, 256u << 20};
    setrlimit(RLIMIT_AS, &limite);
    Equivalencias e("siglaso.txt");
    const int a = e.Id("A"), b = e.Id("B"), c = e.Id("C");
    bool bien = e.Equivalentes(a, b) && e.Equivalentes(c, c) && !e.Equivalentes(a, c);
    for (int k = 0; k < 40000; ++k) {
      const int x = e.Id(std::to_string(k).append("X"));
      bien = bien && !e.Equivalentes(x, x) && !e.Equivalentes(a, x);
    }
    std::exit(bien ? 0 : 1);
  };
  EXPECT_EXIT(probar(), testing::ExitedWithCode(0), "");
}

TEST_F(Dimnivel, ParesDeSesgoSinValoresDanCeldasEnBlancoYAsteriscos) {
  // Two parties per item: every index but the plain regression is not computable.
  Base({{{1, 9}, "A", 0, 3, 2}, {{1, 9}, "B", 0, 1, 0}, {{1, 1}, "A", 0, 6, 2},
        {{1, 1}, "B", 0, 4, 1}, {{1, 2}, "A", 0, 7, 1}, {{1, 2}, "B", 0, 3, 1}});
  Nivel("Region", {{1, 1}, {1, 2}});
  for (const char* g : {"despropo", "DespRobu", "sesgos", "fragCCcm", "noEfecti", "polariza"})
    Poner(std::string(g) + ".cab", g);
  Corrida c("");
  CalculoNiveles(c, 1);
  SalidaTexto out;
  out.Crear("r.out");
  InformeNivel(out, c, 1);
  out.Cerrar();
  const std::string r = Bytes("r.out");
  const std::string blanco = "       \t";
  std::string ocho;
  for (int i = 0; i < 8; ++i) ocho += blanco;
  // Region1 has equal seat shares: no regression either, a row of blanks.
  EXPECT_NE(r.find("Region0\t   1.67\t 100.00\t" + ocho + "\r\n"), std::string::npos);
  EXPECT_NE(r.find("Region1\t" + blanco + blanco + ocho + "\r\n"), std::string::npos);
  const std::string asteriscos = "      *\t" + blanco + "      *\t" + blanco + "      *\t      *\t"
                                 "      *\t      *\t\r\n";
  EXPECT_NE(r.find("             Q1\t   1.67\t" + blanco + asteriscos), std::string::npos);
  EXPECT_EQ(r.find("Resumen"), std::string::npos);  // level 1: no summary by district type
}

TEST_F(Dimnivel, UnNivelDeMasDe255ItemsSeRechazaConMensaje) {
  Base({{{1, 9}, "A", 0, 1, 0}});
  Nivel("Region", std::vector<std::array<std::uint8_t, 5>>(256, {1, 1}));
  Corrida c("");
  EXPECT_FALLO(CalculoNiveles(c, 1), 203, "256 items");
  EXPECT_FALSE(Existe("D1.DD"));
}

TEST_F(Dimnivel, SumasDeEscanosDeMasDe16BitsSeRechazanConSuValor) {
  Base({{{1, 1}, "A", 0, 10, 65535.9}});
  Nivel("Region", {{1, 1}});
  Corrida c("");
  CalculoNiveles(c, 1);
  EXPECT_EQ(Item("Region.cg", 1).cuenta, 65535);
  for (long double escanos : {65536.0L, 1e30L}) {
    Base({{{1, 1}, "A", 0, 10, escanos}});
    Nivel("Region", {{1, 1}});
    const std::string nivel = Bytes("Region.cg");
    Corrida otra("");
    EXPECT_FALLO(CalculoNiveles(otra, 1), 106,
                 "^Error de ejecución 106: número no válido \\(item Region0 de Region.cg: "
                 "(65536|[0-9]{30}) escaños, fuera de 0 a 65535\\)$");
    // The level file as it was, and no level work file left behind.
    EXPECT_EQ(Bytes("Region.cg"), nivel);
    EXPECT_FALSE(Existe("nivel.aux"));
  }
}

// Votes whose sum is too large for the 6-byte real: the report names the unit.
TEST_F(Dimnivel, DesbordamientoDeReal6NombraElItem) {
  Base({{{1, 1}, "A", 0, 1.5e38L, 1}, {{1, 1}, "B", 0, 1.5e38L, 1}});
  Nivel("Region", {{1, 1}});
  Corrida c("");
  EXPECT_FALLO(CalculoNiveles(c, 1), 205,
               "^Error de ejecución 205: desbordamiento en coma flotante "
               "\\(item Region0 de Region.cg\\)$");
}

}  // namespace
}  // namespace talvero
