#include "estadis/estadisticas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apoyo/base.h"
#include "apoyo/directorio.h"
#include "apoyo/fallo.h"
#include "formatos/registros.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"
#include "valores/valores.h"

using namespace talvero;

namespace {

const std::string kFin = "\r\n";
const std::string kAst("\x2A\0\0\0\0\x80", 6);

std::string R(long double x) {
  Real6 r = CodificarReal6(x);
  return std::string(r.begin(), r.end());
}

struct Item {
  std::string nombre;
  std::uint8_t tipo;
  std::vector<long double> valores;  // values 1, 2, ...
};

// The bytes of a block file: record 0 = items - 1, zeros up to record S, then
// blocks of W records.
std::string Bloques(int S, int W, const std::vector<Item>& items) {
  std::string s = R(static_cast<long double>(items.size()) - 1);
  while (s.size() < 6u * S) s += R(0);
  for (const auto& it : items) {
    RegItem r;
    r.nombre = it.nombre;
    r.tipo = it.tipo;
    std::uint8_t b[32];
    CodificarRegItem(r, b);
    std::string bloque(reinterpret_cast<char*>(b), 32);
    bloque += std::string(10, '\0');
    for (long double v : it.valores) bloque += R(v);
    while (bloque.size() < 6u * W) bloque += R(0);
    s += bloque;
  }
  return s;
}

// A row label, a cell of width 7, a blank cell.
std::string Et(const std::string& s) { return Ancho(s, 15) + "\t"; }
std::string Ce(const std::string& s) { return Ancho(s, 7) + "\t"; }
const std::string kBl = "       \t";

std::string Fila(const std::string& etiqueta, const std::vector<std::string>& celdas) {
  std::string s = Et(etiqueta);
  for (const auto& c : celdas) s += Ce(c);
  return s + kFin;
}

std::string Quintuplas(const std::vector<std::vector<long double>>& v) {
  std::string s;
  for (const auto& q : v)
    for (long double x : q) s += R(x);
  return s;
}

class Estadis : public EnDirectorio {
 protected:
  // Runs f on a report and returns the report's bytes.
  template <class F>
  std::string Informe(F f) {
    {
      SalidaTexto out;
      out.Crear("informe.txt");
      f(out);
      out.Cerrar();
    }
    return Bytes("informe.txt");
  }
};

// Two items, four values: a varying one (1, 3), a constant (5, 5), one of mean
// 0 (-2, 2) and one perfectly correlated with the first (2, 6).
const std::vector<Item> kDos = {{"Alfa", 2, {1, 5, -2, 2}}, {"Beta", 4, {3, 5, 2, 6}}};
const ParametrosGrupo kG4{.S = 2, .b = 1, .V = 4, .W = 11};

const std::string kResumenDos =
    kFin + Fila(" Min", {"1", "5", "-2", "2"}) + Fila("Q1", {"1", "5", "-2", "2"}) +
    Fila("Me", {"2", "5", "0", "4"}) + Fila("Q3", {"3", "5", "2", "6"}) +
    Fila("Max", {"3", "5", "2", "6"}) + kFin + Fila("Media", {"2", "5", "0", "4"}) +
    Fila("Sd. ", {"1", "0", "2", "2"}) + Et("% CV") + Ce("50") + Ce("0") + kBl + Ce("50") +
    kFin + kFin + "Matriz de correlaciones al cuadrado:" + kFin + kFin +
    Fila("", {"1", "2", "3", "4"}) + Fila("1", {"1"}) + Et("2") + kBl + Ce("1") + kFin +
    Et("3") + Ce("1") + kBl + Ce("1") + kFin + Et("4") + Ce("1") + kBl + Ce("1") +
    Ce("1") + kFin + kFin + kFin;

// One item only: every order statistic is its value, Sd. 0, no squared correlation.
std::string ResumenUno(const std::vector<std::string>& x, const std::vector<std::string>& cv) {
  std::string s = kFin;
  for (const char* e : {" Min", "Q1", "Me", "Q3", "Max"}) s += Fila(e, x);
  s += kFin + Fila("Media", x) + Fila("Sd. ", {"0", "0", "0", "0"}) + Et("% CV");
  for (const auto& c : cv) s += c.empty() ? kBl : Ce(c);
  s += kFin + kFin + "Matriz de correlaciones al cuadrado:" + kFin + kFin +
       Fila("", {"1", "2", "3", "4"}) + Fila("1", {"1"}) + Et("2") + kBl + Ce("1") + kFin +
       Et("3") + kBl + kBl + Ce("1") + kFin + Et("4") + kBl + kBl + kBl + Ce("1") + kFin + kFin +
       kFin;
  return s;
}

std::string Titulo(int t) {
  return kFin + " * Resumen estadístico en distritos de TIPO "_cp + std::to_string(t) + " *" + kFin;
}

}  // namespace

TEST_F(Estadis, CuantilesPorPosicionParaNDe1a12) {
  // Sections of N = 1..12 values N, N-1, ..., 1 (descending, so the sort works).
  std::string data;
  for (int n = 1; n <= 12; ++n) {
    data += R(n - 1);
    for (int v = n; v >= 1; --v) data += R(v);
  }
  Poner("data.aux", data);
  CalcularCuantiles(12);
  const long double q1[12] = {1, 1, 1, 1, 1.5, 1.5, 2, 2, 2.5, 2.5, 3, 3};
  const long double q3[12] = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9};
  const long double me[12] = {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5};
  std::vector<std::vector<long double>> esperado;
  for (int n = 1; n <= 12; ++n) esperado.push_back({1, q1[n - 1], me[n - 1], q3[n - 1], 1.0L * n});
  EXPECT_EQ(Bytes("datum.aux"), Quintuplas(esperado));
}

// The summary of one variable in memory gives the report's order statistics
// (the table above) and the population standard deviation.
TEST(EstadisticosDe, LosDelResumenParaNDe0a12) {
  EXPECT_EQ(EstadisticosDe({}).cuenta, 0);
  const long double q1[12] = {1, 1, 1, 1, 1.5, 1.5, 2, 2, 2.5, 2.5, 3, 3};
  const long double q3[12] = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9};
  for (int n = 1; n <= 12; ++n) {
    std::vector<long double> x;
    for (int v = n; v >= 1; --v) x.push_back(v);
    const Estadisticos e = EstadisticosDe(x);
    EXPECT_EQ(e.cuenta, n);
    const std::array<long double, 5> orden = {1, q1[n - 1], (n + 1) / 2.0L, q3[n - 1], 1.0L * n};
    EXPECT_EQ(e.orden, orden) << n;
    EXPECT_NEAR(static_cast<double>(e.media), (n + 1) / 2.0, 1e-12) << n;
    EXPECT_NEAR(static_cast<double>(e.sd), std::sqrt((n * n - 1) / 12.0), 1e-12) << n;
  }
}

TEST_F(Estadis, CuantilesDeLosEjemplosPequenos) {
  Poner("data.aux", R(2) + R(5) + R(1) + R(3) +                      // 5, 1, 3
                        R(4) + R(4) + R(2) + R(5) + R(1) + R(3) +    // 1..5 unordered
                        R(3) + R(1) + R(2) + R(3) + R(4) +           // 1..4
                        R(0) + R(7.25) +                             // a single value
                        R(-1) +                                      // a pair with no item
                        R(4) + R(2) + R(1) + R(2) + R(1) + R(2));    // equal values
  CalcularCuantiles(6);
  EXPECT_EQ(Bytes("datum.aux"),
            Quintuplas({{1, 1, 3, 5, 5}, {1, 1.5, 3, 4, 5}, {1, 1, 2.5, 3, 4},
                        {7.25, 7.25, 7.25, 7.25, 7.25}}) +
                kAst + kAst + kAst + kAst + kAst + Quintuplas({{1, 1, 2, 2, 2}}));
}

TEST_F(Estadis, ResumenDeDosItemsConConstanteYMediaCero) {
  Poner("b.dat", Bloques(2, 11, kDos));
  std::string texto = Informe([](SalidaTexto& out) {
    FicheroRegistros f(6);
    f.Abrir("b.dat");
    ResumenGrupo(out, f, 1, kG4, false);
  });
  EXPECT_EQ(texto, kResumenDos);
  EXPECT_EQ(Bytes("data.aux"), R(1) + R(1) + R(3) + R(1) + R(5) + R(5) + R(1) + R(-2) + R(2) +
                                   R(1) + R(2) + R(6));
}

TEST_F(Estadis, ResumenPorTipoConTipoDeUnItemYTiposVacios) {
  Poner("b.dat", Bloques(2, 11, kDos));
  std::string texto = Informe([](SalidaTexto& out) {
    FicheroRegistros f(6);
    f.Abrir("b.dat");
    ResumenGrupo(out, f, 1, kG4, true);
  });
  std::string vacio = kFin + kFin;
  EXPECT_EQ(texto, kResumenDos + Titulo(1) + vacio + Titulo(2) +
                       ResumenUno({"1", "5", "-2", "2"}, {"0", "0", "0", "0"}) + Titulo(3) +
                       vacio + Titulo(4) + ResumenUno({"3", "5", "2", "6"}, {"0", "0", "0", "0"}) +
                       Titulo(5) + vacio);
  // The work files hold the last summary: the type 4 item.
  EXPECT_EQ(Bytes("data.aux"), R(0) + R(3) + R(0) + R(5) + R(0) + R(2) + R(0) + R(6));
  EXPECT_EQ(Bytes("datum.aux"), Quintuplas({{3, 3, 3, 3, 3}, {5, 5, 5, 5, 5}, {2, 2, 2, 2, 2},
                                            {6, 6, 6, 6, 6}}));
}

TEST_F(Estadis, MediaCeroDeUnTipoDejaElCvEnBlanco) {
  Poner("b.dat", Bloques(2, 11, {{"A", 3, {0, 1, 2, 3}}, {"B", 1, {4, 4, 4, 4}}}));
  std::string texto = Informe([](SalidaTexto& out) {
    FicheroRegistros f(6);
    f.Abrir("b.dat");
    ResumenPorTipo(out, f, 1, kG4);
  });
  std::string vacio = kFin + kFin;
  EXPECT_EQ(texto, Titulo(1) + ResumenUno({"4", "4", "4", "4"}, {"0", "0", "0", "0"}) + Titulo(2) +
                       vacio + Titulo(3) + ResumenUno({"0", "1", "2", "3"}, {"", "0", "0", "0"}) +
                       Titulo(4) + vacio + Titulo(5) + vacio);
}

TEST_F(Estadis, OperacionesSueltasIgualQueElResumenCompleto) {
  // Three items with fractional results: means 7/3 and 2, Sd. 1.25 and 0.82,
  // % CV 53.45 and 40.82, r2 = (1/3)^2 / ((14/9)(2/3)) = 0.11.
  Poner("b.dat", Bloques(4, 21, {{"A", 5, {9, 9, 9, 9, 1, 1}}, {"B", 5, {9, 9, 9, 9, 2, 3}},
                                {"C", 2, {9, 9, 9, 9, 4, 2}}}));
  const ParametrosGrupo g{.S = 4, .b = 5, .V = 2, .W = 21};
  const std::string esperado =
      kFin + Fila(" Min", {"1", "1"}) + Fila("Q1", {"1", "1"}) + Fila("Me", {"2", "2"}) +
      Fila("Q3", {"4", "3"}) + Fila("Max", {"4", "3"}) + kFin + Fila("Media", {"2.33", "2"}) +
      Fila("Sd. ", {"1.25", "0.82"}) + Fila("% CV", {"53.45", "40.82"}) + kFin +
      "Matriz de correlaciones al cuadrado:" + kFin + kFin + Fila("", {"1", "2"}) +
      Fila("1", {"1"}) + Fila("2", {"0.11", "1"}) + kFin + kFin;
  std::string sueltas = Informe([&](SalidaTexto& out) {
    FicheroRegistros f(6);
    f.Abrir("b.dat");
    EscribirData(f, 2, g);
    CalcularCuantiles(g.V);
    FilasCuantiles(out, g);
    MediasYCorrelaciones(Momentos(f, 2, g), out, g);
    ResumenPorTipo(out, f, 2, g);
  });
  std::string data = Bytes("data.aux"), datum = Bytes("datum.aux");
  std::string junto = Informe([&](SalidaTexto& out) {
    FicheroRegistros f(6);
    f.Abrir("b.dat");
    ResumenGrupo(out, f, 2, g, true);
  });
  EXPECT_EQ(sueltas.substr(0, esperado.size()), esperado);
  EXPECT_EQ(junto, sueltas);
  EXPECT_EQ(Bytes("data.aux"), data);
  EXPECT_EQ(Bytes("datum.aux"), datum);
  EXPECT_EQ(data, R(1) + R(1) + R(2) + R(1) + R(1) + R(3));  // type 5: items A and B
}

TEST_F(Estadis, MomentosTipoSinItems) {
  Poner("b.dat", Bloques(2, 11, kDos));
  FicheroRegistros f(6);
  f.Abrir("b.dat");
  MediasYCovarianzas mc = MomentosTipo(f, 1, kG4, 3);
  EXPECT_EQ(mc.cuenta, 0);
  EXPECT_EQ(mc.medias, std::vector<long double>(4, 0.0L));
  ASSERT_EQ(mc.c.size(), 4u);
  EXPECT_EQ(mc.c[3], std::vector<long double>(4, 0.0L));
  Poner("data.aux", "previo");
  EXPECT_FALSE(EscribirDataTipo(f, 1, kG4, 3));
  EXPECT_EQ(Bytes("data.aux"), "previo");  // untouched
  EXPECT_TRUE(EscribirDataTipo(f, 1, kG4, 4));
  EXPECT_EQ(Bytes("data.aux"), R(0) + R(3) + R(0) + R(5) + R(0) + R(2) + R(0) + R(6));
}

TEST_F(Estadis, ParesDeSesgoSinCompaneroPositivo) {
  // Values 14..27: pairs (value, companion). Pair 0 valid on both items, pair 1
  // only on the second, pair 2 on none (companions -1 and 0).
  auto valores = [](long double a, long double ca, long double b, long double cb, long double c,
                    long double cc) {
    std::vector<long double> v(13, 0.5L);
    for (long double x : {a, ca, b, cb, c, cc}) v.push_back(x);
    for (int j = 3; j < 7; ++j) {
      v.push_back(j);
      v.push_back(1);
    }
    return v;
  };
  Poner("D2.DD", Bloques(2, 53, {{"A", 1, valores(0.5, 0.9, 7, -1, 3, -1)},
                                {"B", 1, valores(1.5, 0.2, 8, 0.4, 4, 0)}}));
  FicheroRegistros f(6);
  f.Abrir("D2.DD");
  EscribirDataPares(f, 1, {.S = 2, .b = 14, .V = 14, .W = 53});
  std::string esperado = R(1) + R(0.5) + R(1.5) + R(0) + R(8) + R(-1);
  for (int j = 3; j < 7; ++j) esperado += R(1) + R(j) + R(j);
  EXPECT_EQ(Bytes("data.aux"), esperado);
  CalcularCuantiles(7);
  std::string datum = Bytes("datum.aux");
  ASSERT_EQ(datum.size(), 7u * 5 * 6);
  EXPECT_EQ(datum.substr(0, 60), Quintuplas({{0.5, 0.5, 1, 1.5, 1.5}, {8, 8, 8, 8, 8}}));
  EXPECT_EQ(datum.substr(60, 30), kAst + kAst + kAst + kAst + kAst);
  // The rows print an asterisk for such a record.
  std::string texto = Informe(
      [](SalidaTexto& out) { FilasCuantiles(out, {.S = 2, .b = 14, .V = 3, .W = 53}); });
  EXPECT_EQ(texto, kFin + Fila(" Min", {"0.50", "8", "*"}) + Fila("Q1", {"0.50", "8", "*"}) +
                       Fila("Me", {"1", "8", "*"}) + Fila("Q3", {"1.50", "8", "*"}) +
                       Fila("Max", {"1.50", "8", "*"}));
}

TEST_F(Estadis, TablaGrupoCeldasYUnSoloItem) {
  Poner("b.dat", Bloques(11, 11, {{"Madrid", 4, {0.5, 3, -0.126, 12.346}}}));
  std::string texto;
  int m = -5;
  texto = Informe([&](SalidaTexto& out) {
    FicheroRegistros f(6);
    f.Abrir("b.dat");
    m = TablaGrupo(out, f, {.S = 11, .b = 1, .V = 4, .W = 11});
    m += TablaGrupo(out, f, {.S = 11, .b = 2, .V = 2, .W = 11});  // the file is reset
  });
  EXPECT_EQ(m, 0);
  EXPECT_EQ(texto, "         Madrid\t   0.50\t      3\t  -0.13\t  12.35\t\r\n"
                   "         Madrid\t      3\t  -0.13\t\r\n");
}

TEST_F(Estadis, ListarItems) {
  Poner("Talvero.cfg", "Niveles\r\nPais\r\nProvin\r\n");
  std::filesystem::create_directory("datos");
  Poner("datos/Provin.cg",
        prueba::FicheroNivel("Provin", {{.cuenta = 1, .votos = 1234.6, .nombre = "Soria"},
                                        {.cuenta = 5, .votos = 20000, .nombre = "Teruel"},
                                        {.cuenta = 9, .nombre = "A Coruña"_cp}}));
  std::string texto = Informe([](SalidaTexto& out) { ListarItems("Provin", "datos/", out); });
  EXPECT_EQ(texto, "\r\nListado de items de Provin :\r\n\r\n"
                   "         Provin\t        Votos\t  Escaños\t\r\n"
                   "   ************\t      *******\t   ******\t\r\n"
                   "          Soria\t         1235\t        1\r\n"
                   "         Teruel\t        20000\t        5\r\n"
                   "       A Coruña\t            0\t        9\r\n"
                   "\r\n"
                   "           SUMA\t        21235\t       15\r\n"
                   "\r\n\r\n"_cp);
}

TEST_F(Estadis, CopiarCabeceraSinFinDeLinea) {
  Poner("despropo.cab", "  SL\tR\r\nñ fin"_cp);
  std::string texto = Informe([](SalidaTexto& out) {
    CopiarCabecera("despropoXYZ", out);  // cut to 8 characters
    out.Linea("sigue");
  });
  EXPECT_EQ(texto, "\r\n\r\n  SL\tR\r\nñ finsigue\r\n"_cp);
}

TEST_F(Estadis, CabeceraAusenteOVacia) {
  SalidaTexto out;
  out.Crear("informe.txt");
  EXPECT_FALLO(CopiarCabecera("regiona", out), 2, "regiona.cab");
  Poner("regiona.cab", "");
  EXPECT_FALLO(CopiarCabecera("regiona", out), 100, "regiona.cab");
}

TEST_F(Estadis, NivelDe255Items) {
  // Values 255, 254, ..., 1 and a constant: Q1 and Q3 at positions 64 and 192,
  // median 128, mean 128, Sd. sqrt((255^2 - 1) / 12) = 73.61, % CV 57.51.
  std::vector<Item> items;
  for (int k = 0; k < 255; ++k) items.push_back({std::to_string(k), 4, {255.0L - k, 7}});
  Poner("b.dat", Bloques(2, 9, items));
  const ParametrosGrupo g{.S = 2, .b = 1, .V = 2, .W = 9};
  std::string texto = Informe([&](SalidaTexto& out) {
    FicheroRegistros f(6);
    f.Abrir("b.dat");
    ResumenGrupo(out, f, TablaGrupo(out, f, g), g, false);
  });
  std::string cola = kFin + Fila(" Min", {"1", "7"}) + Fila("Q1", {"64", "7"}) +
                     Fila("Me", {"128", "7"}) + Fila("Q3", {"192", "7"}) +
                     Fila("Max", {"255", "7"}) + kFin + Fila("Media", {"128", "7"}) +
                     Fila("Sd. ", {"73.61", "0"}) + Fila("% CV", {"57.51", "0"}) + kFin +
                     "Matriz de correlaciones al cuadrado:" + kFin + kFin + Fila("", {"1", "2"}) +
                     Fila("1", {"1"}) + Et("2") + kBl + Ce("1") + kFin + kFin + kFin;
  ASSERT_GE(texto.size(), cola.size());
  EXPECT_EQ(texto.substr(texto.size() - cola.size()), cola);
  EXPECT_EQ(Bytes("data.aux").size(), 2u * 256 * 6);
}

TEST_F(Estadis, PeticionesFueraDeLosLimites) {
  std::vector<Item> items(256, {"X", 1, {1}});
  Poner("b.dat", Bloques(2, 8, items));
  FicheroRegistros f(6);
  f.Abrir("b.dat");
  EXPECT_FALLO(EscribirData(f, 255, {.S = 2, .b = 1, .V = 1, .W = 8}), 203,
              "256 items");
  EXPECT_FALLO(Momentos(f, 1, {.S = 2, .b = 1, .V = 222, .W = 8}), 203,
              "222 valores");
  Poner("data.aux", R(255) + std::string(256 * 6, '\0'));
  EXPECT_FALLO(CalcularCuantiles(1), 203, "256 items");
}

TEST(Cabeceras, UnaLineaPorCodigoSobreSuColumna) {
  // Each code the list of values gives a group's columns stands right-aligned
  // over its own cell in the group's header file.
  const std::pair<const char*, Grupo> grupos[] = {
      {"despropo", Grupo::Desproporcion}, {"DespRobu", Grupo::Robustos},
      {"sesgos", Grupo::Sesgo},           {"fragCCcm", Grupo::Fragmentacion},
      {"noEfecti", Grupo::NumeroPartidos}, {"polariza", Grupo::Polarizacion},
      {"regiona", Grupo::Regionalismo},   {"volat", Grupo::Volatilidad},
  };
  for (const auto& [nombre, grupo] : grupos) {
    std::vector<std::string> codigos;
    for (std::string_view c : CodigosGrupo(grupo)) codigos.push_back(Cp437(c));
    ASSERT_FALSE(codigos.empty()) << nombre;
    std::ifstream f(std::string(CABECERAS) + "/" + nombre + ".cab", std::ios::binary);
    std::string s(std::istreambuf_iterator<char>(f), {});
    ASSERT_FALSE(s.empty()) << nombre;
    EXPECT_EQ(s.substr(s.size() - 2), "\r\n") << nombre;
    std::string sinFin;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s.compare(i, 2, "\r\n") == 0)
        ++i;
      else
        sinFin += s[i];
    EXPECT_EQ(sinFin.find_first_of("\r\n"), std::string::npos) << nombre;  // CR LF only
    for (std::size_t i = 0; i < codigos.size(); ++i) {
      std::string linea = Et("");
      for (std::size_t j = 0; j < i; ++j) linea += kBl;
      EXPECT_NE(s.find("\r\n" + linea + Ce(codigos[i])), std::string::npos)
          << nombre << " " << codigos[i];
    }
  }
}
