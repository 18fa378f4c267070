// volnivel run on small periods built from the record layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "apoyo/directorio.h"
#include "formatos/registros.h"
#include "periodos.h"
#include "plataforma/texto.h"

using namespace prueba;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kNiveles = {"NACION", "REGION", "PROVIN", "COMARCA", "MUNI"};
constexpr std::array<std::uint8_t, 5> kNacion = {1, 99, 0, 0, 0};
constexpr std::array<std::uint8_t, 5> kNorte = {1, 1, 0, 0, 0};
constexpr std::array<std::uint8_t, 5> kSur = {1, 2, 0, 0, 0};
constexpr std::array<std::uint8_t, 5> kEste = {1, 3, 0, 0, 0};
constexpr std::array<std::uint8_t, 5> kOeste = {1, 4, 0, 0, 0};

// One item's block in a level volatility file.
struct Bloque {
  talvero::RegItem item;
  std::vector<long double> valores;  // the 14 values after the item block
};

std::vector<Bloque> Bloques(const std::string& ruta) {
  std::string b = Leer(ruta);
  std::vector<long double> r = Reales(ruta);
  std::vector<Bloque> v;
  if (r.size() < 4) return v;
  for (long k = 0; k <= static_cast<long>(r[0]); ++k) {
    std::size_t rec = 4 + 21 * k;
    Bloque x;
    x.item = talvero::DecodificarRegItem(reinterpret_cast<const std::uint8_t*>(b.data() + 6 * rec));
    x.valores.assign(r.begin() + rec + 7, r.begin() + rec + 21);
    v.push_back(x);
  }
  return v;
}

class Volnivel : public EnDirectorio {
 public:
  void SetUp() override {
    EnDirectorio::SetUp();
    Preparar();
  }
  // Two periods of levels 0 and 1 with the same four regions; every party named.
  void Preparar() {
    Escribir("Talvero.cfg", Crlf({"Niveles"}) + Crlf(kNiveles));
    Escribir("simbolos.afi", Crlf({"I", "D"}));
    Escribir("volat.cab", Crlf({"Volatilidad"}));
    p1 = Periodo{};
    p2 = Periodo{};
    p1.dir = "p1/";
    p2.dir = "p2/";
    for (Periodo* p : {&p1, &p2}) {
      p->Item(0, "Nacion", kNacion, 5, 32, 4000);
      for (auto [nombre, codigos] : {std::pair{"Norte", kNorte}, {"Sur", kSur}, {"Este", kEste},
                                     {"Oeste", kOeste}})
        p->Item(1, nombre, codigos, 3, 8, 1000);
      p->siglaso = Crlf({"2", "PSOE", "", "PP", ""});
    }
    p1.filas = {{kNacion, {{"PSOE", 2000, 16}, {"PP", 2000, 16}}}};
    p2.filas = {{kNacion, {{"PSOE", 3000, 24}, {"PP", 1000, 8}}}};
    for (auto c : {kNorte, kSur, kEste, kOeste}) {
      p1.filas.push_back({c, {{"PSOE", 500, 4}, {"PP", 500, 4}}});
      p2.filas.push_back({c, {{"PSOE", 750, 6}, {"PP", 250, 2}}});
    }
    secciones = {{"I", {"PSOE"}, {"PSOE"}}, {"D", {"PP"}, {"PP"}}};
    etiqueta2 = "93";
    etiqueta1 = "89";
  }
  // Empties the current directory.
  static void Vaciar() {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
  }
  // Writes both periods and the volatility acronym file trabajo/ELEC.IVO.
  void Guardar() {
    p1.Guardar(kNiveles);
    p2.Guardar(kNiveles);
    Escribir("trabajo/ELEC.IVO", Ivo("p2", etiqueta2, "p1", etiqueta1, secciones));
  }
  int Correr(std::string* consola = nullptr) {
    Guardar();
    return Ejecutar("trabajo\nELEC\n", consola);
  }
  Periodo p1, p2;
  std::vector<Seccion> secciones;
  std::string etiqueta2, etiqueta1;
};

TEST_F(Volnivel, ItemDeUnSoloPeriodoQuedaFueraDeTodo) {
  p1.filas.erase(p1.filas.begin() + 2);                  // Sur missing in period 1
  p2.filas[3].partidos = {{"PSOE", 0, 0}, {"PP", 0, 1}};  // Este without votes in period 2
  std::string consola;
  ASSERT_EQ(Correr(&consola), 0) << consola;
  EXPECT_NE(consola.find("Fin \n"), std::string::npos) << consola;
  auto b = Bloques("p2/V1.VX");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].item.nombre, "Norte");
  EXPECT_EQ(b[1].item.nombre, "Oeste");
  EXPECT_EQ(Reales("p2/V1.VX").size(), 4u + 2 * 21);
  std::string res = Leer("trabajo/ELEC.RES");
  for (const char* nombre : {"Sur", "Este"})
    EXPECT_EQ(res.find(std::string(nombre) + "\t"), std::string::npos) << nombre;
  // one listing row and one table row for each of Norte and Oeste
  for (const char* nombre : {"Norte\t", "Oeste\t"}) {
    auto i = res.find(nombre);
    ASSERT_NE(i, std::string::npos);
    EXPECT_NE(res.find(nombre, i + 1), std::string::npos);
    EXPECT_EQ(res.find(nombre, res.find(nombre, i + 1) + 1), std::string::npos);
  }
  std::string mat = Leer("trabajo/ELEC.Mat");
  EXPECT_EQ(mat.find("         1         2         8"), std::string::npos);  // Sur's item line
  // level 0: one item of 4 lines; level 1: two items of 4 lines
  EXPECT_EQ(std::count(mat.begin(), mat.end(), '\n'), 12);
}

TEST_F(Volnivel, SiglaAntiguaSeEmparejaPorSuClase) {
  // Both periods list PP under its older acronym AP. Period 2's classes join
  // the two acronyms, period 1's keep them apart.
  secciones = {{"I", {"PSOE"}, {"PSOE"}}, {"D", {"AP"}, {"AP"}}};
  p2.siglaso = Crlf({"2", "PSOE", "", "PP", "AP", ""});
  p1.siglaso = Crlf({"3", "PSOE", "", "AP", "", "PP", ""});
  ASSERT_EQ(Correr(), 0);
  auto bloques = Bloques("p2/V1.VX");
  ASSERT_EQ(bloques.size(), 4u);
  for (const auto& b : bloques) {
    EXPECT_EQ(b.valores[0], 100);  // period 2: PP matched through AP
    EXPECT_EQ(b.valores[1], 100);
    EXPECT_EQ(b.valores[2], 50);  // period 1: only PSOE
    EXPECT_EQ(b.valores[3], 50);
    // changes: PSOE +0.25, the right bloc +0.25 (PP of period 2 alone)
    EXPECT_EQ(b.valores[4], 25);
    EXPECT_EQ(b.valores[5], 25);
  }
}

TEST_F(Volnivel, Cobertura100y70) {
  p1.filas[1].partidos = {{"PSOE", 500, 4}, {"PP", 200, 2}, {"PNV", 300, 2}};  // Norte
  std::string consola;
  ASSERT_EQ(Correr(&consola), 0) << consola;
  auto b = Bloques("p2/V1.VX");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_NEAR(b[0].valores[2], 70, 1e-9);
  EXPECT_EQ(b[0].valores[3], 75);
  for (int i : {0, 1}) EXPECT_EQ(b[0].valores[i], 100);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b[1].valores[i], 100) << i;
  // 100 is written without decimals in the listing
  std::string res = Leer("trabajo/ELEC.RES");
  EXPECT_NE(res.find("            Sur\t         1000\t        8\t      100\t      100\t      100\t"
                     "      100\r\n"),
            std::string::npos);
}

TEST_F(Volnivel, PeriodosIgualesDanDiezCeros) {
  p2.filas = p1.filas;
  ASSERT_EQ(Correr(), 0);
  for (const char* f : {"p2/V0.VX", "p2/V1.VX"})
    for (const auto& b : Bloques(f))
      for (int i = 4; i < 14; ++i) EXPECT_EQ(b.valores[i], 0) << f << " " << i;
  std::string res = Leer("trabajo/ELEC.RES");
  EXPECT_NE(res.find("          Norte\t      0\t      0\t      0\t      0\t      0\t      0\t"
                     "      0\t      0\t      0\t      0\t\r\n"),
            std::string::npos);
}

TEST_F(Volnivel, PartidoUnicoNombradoPrimeroNoNecesitaClases) {
  for (Periodo* p : {&p1, &p2}) {
    for (auto& f : p->filas) f.partidos = {{"PSOE", 700, 7}};
    p->siglaso.clear();
  }
  secciones = {{"I", {"PSOE", "IU"}, {"PSOE"}}, {"D", {"PP"}, {"PP"}}};
  std::string consola;
  ASSERT_EQ(Correr(&consola), 0) << consola;  // no siglaso.txt in either period
  EXPECT_NE(consola.find("Fin \n"), std::string::npos) << consola;
  EXPECT_FALSE(fs::exists("p1/siglaso.txt"));
  auto b = Bloques("p2/V1.VX");
  ASSERT_EQ(b.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b[0].valores[i], 100);
  for (int i = 4; i < 14; ++i) EXPECT_EQ(b[0].valores[i], 0);
}

TEST_F(Volnivel, SegundaEjecucionBorraElFicheroDeUnNivelSinItems) {
  ASSERT_EQ(Correr(), 0);
  ASSERT_TRUE(fs::exists("p2/V1.VX"));
  Escribir("p2/viejo.Vx", "x");
  Escribir("p2/queda.vxa", "x");
  p1.filas.resize(1);  // period 1 now holds only the national totals
  std::string consola;
  ASSERT_EQ(Correr(&consola), 0) << consola;
  EXPECT_TRUE(fs::exists("p2/V0.VX"));
  EXPECT_FALSE(fs::exists("p2/V1.VX"));
  EXPECT_FALSE(fs::exists("p2/viejo.Vx"));
  EXPECT_TRUE(fs::exists("p2/queda.vxa"));
  std::string res = Leer("trabajo/ELEC.RES");
  EXPECT_EQ(res.find("Listado de REGION"), std::string::npos);
  EXPECT_EQ(res.find("Norte"), std::string::npos);
  EXPECT_EQ(std::count(res.begin(), res.end(), '\n'), std::count(res.begin(), res.end(), '\r'));
}

TEST_F(Volnivel, MatrizYTitulosDelListado) {
  ASSERT_EQ(Correr(), 0);
  std::string mat = Leer("trabajo/ELEC.Mat");
  std::vector<std::string> lineas;
  for (std::size_t i = 0, j; (j = mat.find("\r\n", i)) != std::string::npos; i = j + 2)
    lineas.push_back(mat.substr(i, j - i));
  ASSERT_EQ(lineas.size(), 5u * 4);
  for (std::size_t k = 0; k < 5; ++k) {
    std::string nivel = k == 0 ? "1" : "2";  // level index + 1
    EXPECT_EQ(lineas[4 * k], "        93        89         " + nivel) << k;
    EXPECT_EQ(lineas[4 * k + 2].size(), 90u) << k;  // nine values of width 10
    EXPECT_EQ(lineas[4 * k + 3].size(), 50u) << k;  // five more
  }
  // item line: the codes of levels 0 and 1, seats, votes
  EXPECT_EQ(lineas[1], "         1        99        32      4000");
  EXPECT_EQ(lineas[5], "         1         1         8      1000");
  std::string res = Leer("trabajo/ELEC.RES");
  EXPECT_NE(res.find("         REGION\t        Votos\t"s + "  Escaños"_cp + "\t %Votos-2\t" +
                     "%Escaños-2"_cp + "\t %Votos-1\t" + "%Escaños-1"_cp + "\r\n"),
            std::string::npos);
  EXPECT_NE(res.find("   ************\t      *******\t   ******\t   ******\t   ******\t   ******\t"
                     "   ******\r\n"),
            std::string::npos);
  EXPECT_NE(res.find("Periodo 2 : p2/\r\nPeriodo 1 : p1/\r\nVolatilidad : trabajo/ELEC.IVO\r\n"),
            std::string::npos);
}

// A failure that volnivel anticipates ends with "Error " and no report.
TEST_F(Volnivel, ErroresPrevistos) {
  struct Caso {
    const char* nombre;
    std::string ivo;  // empty: no volatility acronym file
    std::string mensaje;
  };
  const std::vector<Caso> casos = {
      {"sin fichero", "", ""},
      {"simbolo malo", Ivo("p2", "93", "p1", "89", {{"I", {"PSOE"}, {"PSOE"}}, {"X", {}, {}}}),
       "Error en la definición de los incrementos"_cp},
      {"etiqueta 300", Ivo("p2", "300", "p1", "89", {{"I", {"PSOE"}, {"PSOE"}}}),
       "etiqueta del periodo 2 (300) debe ser un entero de 0 a 255"},
      {"seccion sin su linea en blanco",
       Ivo("p2", "93", "p1", "89", {{"I", {"PSOE"}, {"PSOE"}}}) + Crlf({"D", "PP"}),
       "acaba sin la línea en blanco que separa sus dos listas"_cp},
      {"etiqueta negativa", Ivo("p2", "93", "p1", "-1", {{"I", {"PSOE"}, {"PSOE"}}}),
       "etiqueta del periodo 1 (-1)"},
  };
  for (const auto& c : casos) {
    Guardar();
    Escribir("p2/V1.VX", "viejo");
    fs::remove("trabajo/ELEC.IVO");
    if (!c.ivo.empty()) Escribir("trabajo/ELEC.IVO", c.ivo);
    std::string consola;
    EXPECT_EQ(Ejecutar("trabajo\nELEC\n", &consola), 0) << c.nombre;
    EXPECT_NE(consola.find("Espere unos momentos ...  "), std::string::npos) << c.nombre;
    EXPECT_NE(consola.find(talvero::Utf8(c.mensaje)), std::string::npos) << consola;
    EXPECT_NE(consola.find("Error \n"), std::string::npos) << consola;
    EXPECT_FALSE(fs::exists("trabajo/ELEC.RES")) << c.nombre;
    EXPECT_FALSE(fs::exists("trabajo/ELEC.Mat")) << c.nombre;
    EXPECT_EQ(Leer("p2/V1.VX"), "viejo") << c.nombre;  // nothing erased
  }
}

// Period 2's level files as estnivel leaves them (no item with votes or
// seats): dimnivel has not run there. Refused; nothing erased or written.
TEST_F(Volnivel, PeriodoDosSinDimnivel) {
  for (auto& nivel : p2.niveles)
    for (auto& item : nivel) {
      item.tipo = 0;
      item.cuenta = 0;
      item.votos = 0;
    }
  Guardar();
  Escribir("p2/V1.VX", "viejo");
  std::string consola;
  EXPECT_EQ(Ejecutar("trabajo\nELEC\n", &consola), 0);
  EXPECT_NE(consola.find("Error: los ficheros de nivel del periodo 2 (p2/) no tienen resultados: "
                         "ejecute antes dimnivel en ese directorio\nError \n"),
            std::string::npos)
      << consola;
  EXPECT_EQ(Leer("p2/V1.VX"), "viejo");
  EXPECT_FALSE(fs::exists("p2/V0.VX"));
  EXPECT_FALSE(fs::exists("trabajo/ELEC.RES"));
  EXPECT_FALSE(fs::exists("trabajo/ELEC.Mat"));
}

TEST_F(Volnivel, RespuestaVaciaTerminaSinEscribirNada) {
  Guardar();
  for (const char* respuestas : {"trabajo\n\n", "\nELEC\n", ""}) {
    std::string consola;
    EXPECT_EQ(Ejecutar(respuestas, &consola), 0);
    EXPECT_EQ(consola.find("Espere"), std::string::npos) << consola;
    EXPECT_FALSE(fs::exists("ALafili.vox"));
    EXPECT_FALSE(fs::exists("p2/V0.VX"));
  }
}

// Missing inputs and a label that is no number end with the run-time error report.
TEST_F(Volnivel, ErroresDeEjecucion) {
  struct Caso {
    const char* nombre;
    std::function<void(Volnivel&)> preparar;
    int codigo;
    std::string fichero = "";  // what the report names, when checked
  };
  const std::vector<Caso> casos = {
      {"etiqueta no entera", [](Volnivel& v) { v.etiqueta1 = "8x"; }, 106,
       "(trabajo/ELEC.IVO, línea 4)"},
      {"etiqueta vacia", [](Volnivel& v) { v.etiqueta2 = ""; }, 106,
       "(trabajo/ELEC.IVO, línea 2)"},
      {"sin simbolos.afi", [](Volnivel&) { fs::remove("simbolos.afi"); }, 2},
      {"sin volat.cab", [](Volnivel&) { fs::remove("volat.cab"); }, 2},
      {"sin Talvero.cfg", [](Volnivel&) { fs::remove("Talvero.cfg"); }, 2},
      {"sin cgNivelo.aux", [](Volnivel&) { fs::remove("p2/cgNivelo.aux"); }, 2},
      {"sin base del periodo 1", [](Volnivel&) { fs::remove("p1/Partido.bda"); }, 2},
      {"sin directorio del periodo 1", [](Volnivel&) { fs::remove_all("p1"); }, 3},
      {"sin siglaso.txt cuando hace falta", [](Volnivel&) { fs::remove("p1/siglaso.txt"); }, 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Vaciar();
    Preparar();
    Guardar();
    c.preparar(*this);
    Escribir("trabajo/ELEC.IVO", Ivo("p2", etiqueta2, "p1", etiqueta1, secciones));
    std::string consola;
    EXPECT_EQ(Ejecutar("trabajo\nELEC\n", &consola), c.codigo) << consola;
    EXPECT_NE(consola.find("Error de ejecuci"), std::string::npos) << consola;
    EXPECT_NE(consola.find(c.fichero), std::string::npos) << consola;
  }
}

}  // namespace
