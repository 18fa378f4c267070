#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "apoyo/directorio.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"
#include "volatil/volatilidad.h"

using namespace talvero;

namespace {

// Lines joined with CR LF, the last one included.
std::string Lineas(std::initializer_list<std::string> ls) {
  std::string s;
  for (const auto& l : ls) s += l + "\r\n";
  return s;
}

const std::string kCabecera = Lineas({"datos\\", "E2", "", "E1", "comentario"});

// The sections as text: symbol, then both lists, for comparisons.
std::string Secciones(const SiglasVolatilidad& s) {
  std::string r;
  for (const auto& inc : s.incrementos) {
    r += inc.simbolo;
    for (const auto& l : inc.listas) {
      r += " [";
      for (const auto& t : l) r += t + ";";
      r += "]";
    }
    r += "\n";
  }
  return r;
}

class Volatil : public EnDirectorio {
 protected:
  void SetUp() override {
    EnDirectorio::SetUp();
    Poner("simbolos.afi", Lineas({"i izquierda", "d derecha"}));
  }
  // ComprobarIncrementos on P.IVO with its message kept as the console shows it.
  bool Comprobar(SiglasVolatilidad& s) {
    std::string mensaje;
    bool ok = ComprobarIncrementos("", "P", s, mensaje);
    consola_ = mensaje.empty() ? "" : Utf8(mensaje) + "\n";
    return ok;
  }
  std::string consola_;
};

TEST_F(Volatil, ComprobarIncrementosLeeLasSeccionesYEscribeALafili) {
  // Lower-case symbols, blanks inside lines, an empty list, and a last section
  // that ends at the end of the file without its final blank line.
  const std::string cuerpo = kCabecera + Lineas({"i bloque uno", "A", " B ", "", "A", "",
                                                 "d", "", "C", "", "  D  ", "N  O", ""}) +
                             "Q";
  Poner("P.IVO", cuerpo);
  SiglasVolatilidad s;
  ASSERT_TRUE(Comprobar(s));
  EXPECT_EQ(s.dir2, "datos/");
  EXPECT_EQ(s.dir1, "");
  EXPECT_EQ(s.etiqueta2, "E2");
  EXPECT_EQ(s.etiqueta1, "E1");
  EXPECT_EQ(Secciones(s), "I [A;B;] [A;]\nD [] [C;]\nD [NO;] [Q;]\n");
  EXPECT_EQ(Bytes("ALafili.vox"), "2\r\nE2\r\nE1\r\nI\r\nD\r\nD\r\n");
  EXPECT_EQ(consola_, "");

  // The same file closed by its blank line gives the same increments.
  SiglasVolatilidad t;
  Poner("P.IVO", cuerpo + "\r\n\r\n");
  ASSERT_TRUE(Comprobar(t));
  EXPECT_EQ(Secciones(t), Secciones(s));
  EXPECT_EQ(Bytes("ALafili.vox"), "2\r\nE2\r\nE1\r\nI\r\nD\r\nD\r\n");

  TablaIncrementos tabla = LeerIncrementos();
  ASSERT_EQ(tabla.size(), 3u);
  EXPECT_EQ(tabla[0].simbolo, 'I');
  EXPECT_EQ(tabla[2].simbolo, 'D');
  for (const auto& r : tabla) EXPECT_TRUE(r.votos == 0 && r.escanos == 0);
}

TEST_F(Volatil, SimboloQueNoEsDeBloqueFalla) {
  Poner("P.IVO", kCabecera + Lineas({"I", "A", "", "A", "", "x", "", "", "D", "", ""}));
  SiglasVolatilidad s;
  EXPECT_FALSE(Comprobar(s));
  EXPECT_EQ(consola_, "Error en la definición de los incrementos\n");
  EXPECT_EQ(Bytes("ALafili.vox"), "2\r\nE2\r\nE1\r\nI\r\nX\r\n");  // up to the bad one
}

TEST_F(Volatil, SimbolosDeBloqueIgualesOEnBlancoFallan) {
  Poner("P.IVO", kCabecera + Lineas({"I", "A", "", "A", ""}));
  SiglasVolatilidad s;
  for (const std::string afi : {"I\r\ni\r\n", "\r\nD\r\n", "I\r\n"}) {
    Poner("simbolos.afi", afi);
    EXPECT_FALSE(Comprobar(s)) << afi;
    EXPECT_NE(consola_.find("simbolos.afi"), std::string::npos);
  }
}

// Files that break the section structure are refused before ALafili.vox is
// written, with the line that shows the fault.
TEST_F(Volatil, SeccionesMalFormadasSeRechazan) {
  struct Caso {
    std::string cuerpo, mensaje;
  } casos[] = {
      {Lineas({"", "I", "A", "", "A", ""}), "la línea 6 está en blanco"},
      {Lineas({"I", "A", "", "A", "", "", "D", "B", "", "B", ""}), "la línea 11 está en blanco"},
      {Lineas({"I", "A", "B"}), "el incremento de la línea 6 acaba sin la línea en blanco"},
      {Lineas({"I", "A", "", "A", "", "D", "B"}), "el incremento de la línea 11 acaba sin"},
      {"", "no define ningún incremento"},
      {Lineas({"", ""}), "la línea 6 está en blanco"},
  };
  for (const auto& c : casos) {
    Poner("P.IVO", kCabecera + c.cuerpo);
    SiglasVolatilidad s;
    EXPECT_FALSE(Comprobar(s)) << c.cuerpo;
    EXPECT_NE(consola_.find("Error en P.IVO: " + c.mensaje), std::string::npos) << consola_;
    EXPECT_FALSE(std::filesystem::exists("ALafili.vox"));
  }
}

TEST_F(Volatil, HastaDoscientosCincuentaYCincoIncrementos) {
  std::string cuerpo;
  for (int i = 0; i < 255; ++i) {
    cuerpo += "I\r\nA";
    cuerpo += std::to_string(i);
    cuerpo += "\r\n\r\n\r\n";
  }
  Poner("P.IVO", kCabecera + cuerpo);
  SiglasVolatilidad s;
  ASSERT_TRUE(Comprobar(s));
  EXPECT_EQ(Bytes("ALafili.vox").substr(0, 5), "254\r\n");
  EXPECT_EQ(LeerIncrementos().size(), 255u);

  std::filesystem::remove("ALafili.vox");
  Poner("P.IVO", kCabecera + cuerpo + Lineas({"D", "", ""}));
  EXPECT_FALSE(Comprobar(s));
  EXPECT_NE(consola_.find("más de 255 incrementos"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("ALafili.vox"));
}

TEST_F(Volatil, FicheroQueNoSeAbreFallaSinMensaje) {
  SiglasVolatilidad s;
  EXPECT_FALSE(Comprobar(s));
  EXPECT_EQ(consola_, "");
  EXPECT_FALSE(std::filesystem::exists("ALafili.vox"));
}

// --- Accumulation -------------------------------------------------------

SeccionIncremento Seccion(char simbolo, std::vector<std::string> segundo,
                          std::vector<std::string> primero) {
  SeccionIncremento s;
  s.simbolo = simbolo;
  s.listas[0] = std::move(segundo);
  s.listas[1] = std::move(primero);
  return s;
}

FilaPartido Fila(const std::string& sigla, long double v, long double e) {
  FilaPartido f;
  f.sigla = sigla;
  f.votos = R6(v);
  f.escanos = R6(e);
  return f;
}

TablaIncrementos Vacia(const SiglasVolatilidad& s) {
  TablaIncrementos t;
  for (const auto& inc : s.incrementos) t.push_back({inc.simbolo, 0, 0});
  return t;
}

TEST(Acumular, PrimerIncrementoNuevoDesaparecidoSinVotosYSinNombrar) {
  SiglasVolatilidad s;
  s.incrementos = {Seccion('I', {"A"}, {"A", "Z"}), Seccion('D', {"A", "B", "N"}, {"B"}),
                   Seccion('D', {}, {"V"}), Seccion('I', {"a"}, {})};
  TablaIncrementos t = Vacia(s);
  // First election: A .5, B .25, V .25; Z listed with no votes but a seat;
  // U named nowhere.
  AcumularIncrementos(s, t, {Fila("A", .5, .5), Fila("B", .25, .25), Fila("V", .125, .25),
                             Fila("U", .125, 0), Fila("Z", 0, 1)},
                      Comicio::Primero);
  // Second election: A .375 (named twice: the first increment wins), B .25,
  // the new N .25; "a" does not name A.
  AcumularIncrementos(s, t, {Fila("A", .375, .5), Fila("B", .25, .25), Fila("N", .25, .25),
                             Fila("U", .125, 0)},
                      Comicio::Segundo);
  const long double votos[] = {-.125, .25, -.125, 0}, escanos[] = {0, .25, -.25, 0};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(t[j].votos, votos[j]) << j;
    EXPECT_EQ(t[j].escanos, escanos[j]) << j;
  }
}

// The volnivel form: equivalence classes of siglaso.txt, read only when an
// exact comparison fails, and the coverage of the matched parties.
TEST_F(EnDirectorio, AcumularConClasesYCobertura) {
  SiglasVolatilidad s;
  s.incrementos = {Seccion('I', {"A", "UP"}, {}), Seccion('D', {"PP"}, {})};
  TablaPartidos p = {Fila("A", .5, .5), Fila("UNIDAS", .25, .5), Fila("CS", .25, 0)};

  // Only A, the first token of the first list: siglaso.txt is never needed.
  {
    ClasesBajoDemanda clases("no/existe/siglaso.txt");
    TablaIncrementos t = Vacia(s);
    Cobertura c;
    AcumularIncrementos(s, t, {p[0]}, Comicio::Segundo, &clases, &c);
    EXPECT_FALSE(clases.Cargado());
    EXPECT_EQ(t[0].votos, .5L);
    EXPECT_EQ(c.votos, 50);
    EXPECT_EQ(c.escanos, 50);
  }
  Poner("siglaso.txt", Lineas({"clases", "UP", "UNIDAS", "", "PP", "", "CS", "CIUDADANOS"}));
  ClasesBajoDemanda clases("siglaso.txt");
  TablaIncrementos t = Vacia(s);
  Cobertura c;
  AcumularIncrementos(s, t, p, Comicio::Segundo, &clases, &c);
  EXPECT_TRUE(clases.Cargado());
  EXPECT_EQ(t[0].votos, .75L);   // A and UNIDAS (as UP)
  EXPECT_EQ(t[0].escanos, 1.0L);
  EXPECT_EQ(t[1].votos, 0);      // CS is in a class of its own
  EXPECT_EQ(c.votos, 75);
  EXPECT_EQ(c.escanos, 100);

  // Without classes, UNIDAS is not named.
  t = Vacia(s);
  AcumularIncrementos(s, t, p, Comicio::Segundo);
  EXPECT_EQ(t[0].votos, .5L);
}

// --- Indices and the report block ---------------------------------------

TEST(Volatilidad, ValoresDeUnaVersion) {
  struct Caso {
    std::vector<long double> d;
    std::string simbolos;
    IndicesVolatilidad esperado;
    long double escision;
  } casos[] = {
      {{.25, -.25}, "II", {25, 0, 25, 0, 100}, 625},
      {{.25, -.25}, "ID", {25, 25, 0, 100, 0}, 625},
      // All in one bloc: VB = 50 |sum d|.
      {{.25, .125, -.0625}, "III", {21.875, 15.625, 6.25, 71.428571428571428571L, 28.5714285714285714L},
       10000.0L / 3 * (0.0625 + 0.015625 + 0.00390625)},
      // A symbol of no bloc counts in VT only.
      {{.5, -.25}, "DX", {37.5, 25, 12.5, 66.6666666666666667L, 33.3333333333333333L},
       10000.0L / 2 * 0.3125},
      {{0, 0, 0}, "IDI", {0, 0, 0, 0, 0}, 0},
  };
  for (const auto& c : casos) {
    TablaIncrementos t;
    for (std::size_t j = 0; j < c.d.size(); ++j) t.push_back({c.simbolos[j], c.d[j], 0});
    IndicesVolatilidad v = CalcularVolatilidad(t, {'I', 'D'}, Version::Electoral);
    EXPECT_EQ(v.VT, R6(c.esperado.VT)) << c.simbolos;
    EXPECT_EQ(v.VB, R6(c.esperado.VB)) << c.simbolos;
    EXPECT_EQ(v.VIB, R6(c.esperado.VIB)) << c.simbolos;
    EXPECT_EQ(v.pVB, R6(c.esperado.pVB)) << c.simbolos;
    EXPECT_EQ(v.pVIB, R6(c.esperado.pVIB)) << c.simbolos;
    EXPECT_EQ(IndiceEscision(t, Version::Electoral), R6(c.escision)) << c.simbolos;
    // No seats: the parliamentary version is all zeros.
    v = CalcularVolatilidad(t, {'I', 'D'}, Version::Parlamentaria);
    EXPECT_TRUE(v.VT == 0 && v.VB == 0 && v.VIB == 0 && v.pVB == 0 && v.pVIB == 0);
    EXPECT_EQ(IndiceEscision(t, Version::Parlamentaria), 0);
  }
}

// Any number of blocs, an increment in none; the two-bloc values are the
// overload's of the suite's two symbols.
TEST(Volatilidad, BloquesDeCualquierNumero) {
  TablaIncrementos t = {{'\1', .25, 0}, {'\2', -.125, 0}, {'\3', -.0625, 0}, {'\1', -.0625, 0}, {0, 0, 0}};
  // VT 50 (.25 + .125 + .0625 + .0625) = 25; blocs .1875, -.125, -.0625: VB 18.75.
  IndicesVolatilidad v = CalcularVolatilidad(t, std::string_view("\1\2\3"), Version::Electoral);
  EXPECT_EQ(v.VT, 25);
  EXPECT_EQ(v.VB, 18.75L);
  EXPECT_EQ(v.VIB, 6.25L);
  EXPECT_EQ(v.pVB, 75);
  // Bloc 3 left out: its change in VT and in no bloc.
  EXPECT_EQ(CalcularVolatilidad(t, std::string_view("\1\2"), Version::Electoral).VB, 15.625L);
  for (auto& r : t) r.simbolo = r.simbolo == '\1' ? 'I' : 'D';
  const IndicesVolatilidad dos = CalcularVolatilidad(t, SimbolosBloques{'I', 'D'}, Version::Electoral);
  const IndicesVolatilidad cadena = CalcularVolatilidad(t, std::string_view("ID"), Version::Electoral);
  EXPECT_TRUE(dos.VT == cadena.VT && dos.VB == cadena.VB && dos.VIB == cadena.VIB && dos.pVB == cadena.pVB &&
              dos.pVIB == cadena.pVIB);
}

// The elections each increment has votes in, and Powell and Tucker's types:
// A .5 -> .375 and B .25 -> .5 stable, C .25 gone, D .125 new (seats: A 2 -> 1
// of 4, C 1 -> 0, D 0 -> 1, B 1 -> 2).
TEST(Volatilidad, TiposDePowellYTucker) {
  SiglasVolatilidad s;
  s.incrementos = {Seccion('I', {"A"}, {"A"}), Seccion('D', {"B"}, {"B"}), Seccion('I', {}, {"C"}),
                   Seccion('D', {"D"}, {}), Seccion('D', {"E"}, {"E"})};
  TablaIncrementos t = Vacia(s);
  std::vector<unsigned char> presentes(t.size(), 0);
  AcumularIncrementos(s, t, {Fila("A", .375, .25), Fila("B", .5, .5), Fila("D", .125, .25)}, Comicio::Segundo,
                      nullptr, nullptr, nullptr, &presentes);
  AcumularIncrementos(s, t, {Fila("A", .5, .5), Fila("B", .25, .25), Fila("C", .25, .25)}, Comicio::Primero,
                      nullptr, nullptr, nullptr, &presentes);
  EXPECT_EQ(presentes, (std::vector<unsigned char>{3, 3, 2, 1, 0}));
  const TiposVolatilidad e = TiposPowellTucker(t, presentes, Version::Electoral);
  EXPECT_EQ(e.A, 18.75L);  // 50 (.25 + .125)
  EXPECT_EQ(e.B, 18.75L);  // 50 (.125 + .25)
  const TiposVolatilidad p = TiposPowellTucker(t, presentes, Version::Parlamentaria);
  EXPECT_EQ(p.A, 25);  // 50 (.25 + .25)
  EXPECT_EQ(p.B, 25);
  EXPECT_EQ(e.A + e.B, CalcularVolatilidad(t, SimbolosBloques{'I', 'D'}, Version::Electoral).VT);
}

class Bloque : public EnDirectorio {
 protected:
  // The block of one version for changes d (vote and seat changes alike).
  std::string Escribir(std::vector<long double> d, const std::string& simbolos, Version v) {
    Poner("simbolos.afi", Lineas({"I", "D"}));
    TablaIncrementos t;
    for (std::size_t j = 0; j < d.size(); ++j) t.push_back({simbolos[j], d[j], d[j]});
    SalidaTexto f;
    f.Crear("b.txt");
    BloqueVolatilidad(f, t, v);
    f.Cerrar();
    return Bytes("b.txt");
  }
};

const std::string kTitulos = "       VT        VB       VIB       %VB      %VIB \r\n";

// Values worked out with the Real6 steps: 50 x 2 x R6(0.1) rounds to 10, and
// 5000 x 2 x R6(0.1)^2 to 100; a change of 0.15 gives 225.000.
TEST_F(Bloque, EjemplosTrabajados) {
  const long double d = R6(0.1L);
  EXPECT_EQ(Escribir({d, -d}, "II", Version::Electoral),
            "\r\n\r\nINDICES Y PORCENTAJES DE VOLATILIDAD ELECTORAL\r\n\r\n" + kTitulos +
                "        10         0        10         0       100\r\n\r\n"
                "INDICE DE ESCISION DE VOTO =   100\r\n");
  EXPECT_EQ(Escribir({d, -d}, "ID", Version::Parlamentaria),
            "\r\n\r\nINDICES Y PORCENTAJES DE VOLATILIDAD PARLAMENTARIA\r\n\r\n" + kTitulos +
                "        10        10         0       100         0\r\n\r\n"
                "INDICE DE ESCISION DE VOTO (versión parlamentaria) =   100\r\n"_cp);
  EXPECT_EQ(Escribir({0, 0, 0}, "IDD", Version::Electoral),
            "\r\n\r\nINDICES Y PORCENTAJES DE VOLATILIDAD ELECTORAL\r\n\r\n" + kTitulos +
                "         0         0         0         0         0\r\n\r\n"
                "INDICE DE ESCISION DE VOTO =     0\r\n");
  EXPECT_EQ(Escribir({R6(0.15L)}, "D", Version::Electoral),
            "\r\n\r\nINDICES Y PORCENTAJES DE VOLATILIDAD ELECTORAL\r\n\r\n" + kTitulos +
                "     7.500     7.500         0       100         0\r\n\r\n"
                "INDICE DE ESCISION DE VOTO = 225.000\r\n");
}

}  // namespace
