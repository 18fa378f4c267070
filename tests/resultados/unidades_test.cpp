#include "resultados/unidades.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <thread>

#include "apoyo/directorio.h"
#include "plataforma/rechazo.h"

namespace talvero {
namespace {

// A unit as the tests compare it: its keys, name and parties by label.
struct Vista {
  std::vector<std::string> claves, codigos;
  std::string nombre;
  std::map<std::string, std::pair<long long, long long>> partidos;
  long long votos, escanos;
  bool operator==(const Vista&) const = default;
};

class Unidades : public EnDirectorio {
 protected:
  // The units of t.csv at `nivel`, and how many times the table was read again.
  std::vector<Vista> Leer(const std::string& filas, int nivel, bool sumar = false, int* otra_vez = nullptr,
                          const std::string& ruta = "t.csv") {
    if (ruta == "t.csv") Poner("t.csv", kCabecera + filas);
    LectorUnidades lector(ruta, OpcionesTabla{}, [nivel](const auto&) { return nivel; }, sumar);
    std::vector<Vista> v;
    UnidadTabla u;
    for (;;) {
      const auto paso = lector.Siguiente(u);
      if (paso == LectorUnidades::Paso::kFin) break;
      if (paso == LectorUnidades::Paso::kOtraVez) {
        v.clear();
        if (otra_vez) ++*otra_vez;
        continue;
      }
      Vista x{u.claves, u.codigos, u.nombres.empty() ? "" : u.nombres.back(), {}, u.votos, u.escanos};
      for (const auto& p : u.partidos) x.partidos[*p.etiqueta] = {p.votos, p.escanos};
      v.push_back(x);
    }
    return v;
  }
  Rechazo Rechazar(const std::string& filas, int nivel, bool sumar = false) {
    try {
      Leer(filas, nivel, sumar);
    } catch (const Rechazo& r) {
      return r;
    }
    ADD_FAILURE() << "no se rechaza: " << filas;
    return Rechazo("", 0, 0, "");
  }
  static inline const std::string kCabecera =
      "region_code,region_name,district_code,district_name,party,votes,seats\n";
};

const std::string kOrdenada =
    "01,Norte,4,Alfa,A,10,1\n"
    "01,Norte,4,Alfa,B,5,0\n"
    "01,Norte,7,Beta,A,3,0\n"
    "01,Norte,7,Beta,C,8,1\n"
    "2,Sur,10,Gamma,B,6,1\n";

TEST_F(Unidades, UnaTablaOrdenadaSeLeeDeCorrido) {
  int otra_vez = 0;
  auto prov = Leer(kOrdenada, 1, false, &otra_vez);
  EXPECT_EQ(otra_vez, 0);
  ASSERT_EQ(prov.size(), 3u);
  EXPECT_EQ(prov[0], (Vista{{"1", "4"}, {"01", "4"}, "Alfa", {{"A", {10, 1}}, {"B", {5, 0}}}, 15, 1}));
  EXPECT_EQ(prov[2].nombre, "Gamma");
  auto region = Leer(kOrdenada, 0, false, &otra_vez);
  ASSERT_EQ(region.size(), 2u);
  EXPECT_EQ(region[0].partidos, (std::map<std::string, std::pair<long long, long long>>{
                                    {"A", {13, 1}}, {"B", {5, 0}}, {"C", {8, 1}}}));
  auto total = Leer(kOrdenada, -1, false, &otra_vez);
  ASSERT_EQ(total.size(), 1u);
  EXPECT_TRUE(total[0].claves.empty());
  EXPECT_EQ(total[0].votos, 32);
  EXPECT_EQ(total[0].escanos, 3);
  EXPECT_EQ(otra_vez, 0);
}

TEST_F(Unidades, FilasDesordenadasDanLasMismasUnidades) {
  // Rows of Alfa come apart; "04" and "4", "1" and "01" are one unit each.
  const std::string desordenada =
      "01,Norte,7,Beta,C,8,1\n"
      "01,Norte,4,Alfa,B,5,0\n"
      "2,Sur,10,Gamma,B,6,1\n"
      "1,Norte,04,Alfa,A,10,1\n"
      "01,Norte,7,Beta,A,3,0\n";
  for (int nivel : {0, 1}) {
    int otra_vez = 0;
    auto v = Leer(desordenada, nivel, false, &otra_vez);
    EXPECT_EQ(otra_vez, 1) << nivel;
    auto ordenada = Leer(kOrdenada, nivel);
    auto por_claves = [](const Vista& a, const Vista& b) { return a.claves < b.claves; };
    std::sort(v.begin(), v.end(), por_claves);
    std::sort(ordenada.begin(), ordenada.end(), por_claves);
    ASSERT_EQ(v.size(), ordenada.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v[i].claves, ordenada[i].claves);
      EXPECT_EQ(v[i].partidos, ordenada[i].partidos);
      EXPECT_EQ(v[i].votos, ordenada[i].votos);
    }
  }
}

TEST_F(Unidades, UnaTablaQueNoSePuedeLeerDosVecesSeAgrupaEnMemoria) {
  ASSERT_EQ(mkfifo("t.fifo", 0600), 0);
  std::thread escritor([] {
    std::ofstream("t.fifo") << kCabecera << "01,Norte,4,Alfa,A,10,1\n2,Sur,10,Gamma,B,6,1\n"
                            << "01,Norte,4,Alfa,B,5,0\n";
  });
  int otra_vez = 0;
  auto v = Leer("", 1, false, &otra_vez, "t.fifo");
  escritor.join();
  EXPECT_EQ(otra_vez, 0);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].votos, 15);
}

TEST_F(Unidades, RechazaLoQueNingunSubcomandoAcepta) {
  struct Caso {
    std::string filas;
    int nivel;
    long linea;
    std::string mensaje;
  };
  for (const Caso& c : {
           Caso{"01,Norte,4,Alfa,A,10,1\n2,Sur,04,Alfa,B,5,0\n", 1, 3, "está en dos unidades"},
           Caso{"01,Norte,4,Alfa,A,10,1\n01,Norte,4,Otra,B,5,0\n", 1, 3, "tiene dos nombres"},
           // a party's second row in one province, also when reading regions,
           // also after the rows came apart
           Caso{"01,Norte,4,Alfa,A,10,1\n01,Norte,4,Alfa,A,5,0\n", 1, 3, "líneas 2 y 3"},
           Caso{"01,Norte,4,Alfa,A,10,1\n01,Norte,7,Beta,A,1,0\n01,Norte,4,Alfa,A,5,0\n", 0, 4,
                "líneas 2 y 4"},
           Caso{"01,Norte,4,Alfa,A,10,1\n2,Sur,10,Gamma,B,6,1\n01,Norte,4,Alfa,A,5,0\n", 1, 4,
                "líneas 2 y 4"},
           Caso{"01,Norte,4,Alfa,A,10,1\n01,Norte,4,Alfa,A,5,0\n", -1, 3, "líneas 2 y 3"},
           // sums beyond what a 6-byte real holds exactly
           Caso{"01,Norte,4,Alfa,A,600000000000,1\n01,Norte,4,Alfa,B,600000000000,0\n", 1, 3,
                "la unidad Region=01 Prov=4 suman ya 1200000000000"},
           Caso{"01,Norte,4,Alfa,A,600000000000,1\n2,Sur,10,Gamma,B,600000000000,0\n", -1, 3,
                "los votos de la tabla suman ya"},
       }) {
    Rechazo r = Rechazar(c.filas, c.nivel);
    EXPECT_EQ(r.Linea(), c.linea) << c.filas;
    EXPECT_NE(r.Mensaje().find(c.mensaje), std::string::npos) << c.filas << ": " << r.what();
  }
  auto v = Leer("01,Norte,4,Alfa,A,10,1\n01,Norte,4,Alfa,A,5,0\n", 1, true);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].partidos["A"], std::make_pair(15LL, 1LL));
}

// A column of one value a unit: given with each unit, however its rows come;
// rows of one unit that disagree are refused, naming both lines.
TEST_F(Unidades, UnaColumnaDeUnValorPorUnidad) {
  const std::string cabecera = "district_code,party,votes,valid\n";
  OpcionesTabla o;
  o.niveles = {{"Prov", "district_code", ""}};
  o.de_unidad = {{"valid", "opción --base-umbral"}};
  auto leer = [&](const std::string& filas) {
    Poner("t.csv", cabecera + filas);
    LectorUnidades lector("t.csv", o, [](const auto&) { return 0; }, false);
    std::map<std::string, std::vector<long long>> v;
    UnidadTabla u;
    for (LectorUnidades::Paso paso; (paso = lector.Siguiente(u)) != LectorUnidades::Paso::kFin;)
      if (paso == LectorUnidades::Paso::kUnidad) v[u.claves[0]] = u.de_unidad;
    return v;
  };
  const std::map<std::string, std::vector<long long>> esperado = {{"1", {20}}, {"2", {7}}};
  EXPECT_EQ(leer("1,A,10,20\n1,B,5,20\n2,A,6,7\n"), esperado);
  EXPECT_EQ(leer("1,A,10,20\n2,A,6,7\n01,B,5,20\n"), esperado);
  for (const char* filas : {"1,A,10,20\n1,B,5,21\n", "1,A,10,20\n2,A,6,7\n1,B,5,21\n"}) {
    try {
      leer(filas);
      ADD_FAILURE() << "no se rechaza: " << filas;
    } catch (const Rechazo& r) {
      EXPECT_EQ(r.Columna(), 4);
      EXPECT_NE(r.Mensaje().find("21 en la unidad Prov=1, que tiene 20 en la línea 2"), std::string::npos)
          << r.what();
    }
  }
}

TEST(ClaveCodigo, EnterosSinCerosYOrdenDeClaves) {
  EXPECT_EQ(ClaveCodigo("0042"), "42");
  EXPECT_EQ(ClaveCodigo("000"), "0");
  EXPECT_EQ(ClaveCodigo("E04"), "E04");
  std::vector<std::string> claves = {"b", "10", "9", "A", "100", "0"};
  std::sort(claves.begin(), claves.end(), ClaveMenor);
  EXPECT_EQ(claves, (std::vector<std::string>{"0", "9", "10", "100", "A", "b"}));
}

}  // namespace
}  // namespace talvero
