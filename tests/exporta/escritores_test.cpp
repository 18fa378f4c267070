#include <gtest/gtest.h>

#include <sstream>

#include "exporta/columnas.h"
#include "exporta/escritores.h"
#include "indices/vector.h"

namespace talvero {
namespace {

Tabla Ejemplo() {
  Tabla t{"prueba", {{"nombre", "Nombre", true}, {"votos", "Votos", false}, {"R", "", false}}, {}};
  t.filas.push_back({Celda::Texto("Álava"), Celda::Numero(1234), Celda::Numero(0.25L)});
  t.filas.push_back({Celda::Texto("Sí; \"no\", tal vez"), Celda::NA(), Celda::Numero(-1.5L)});
  return t;
}

TEST(EscritorCsv, ComaPuntoYNA) {
  std::ostringstream out;
  EscribirCsv(out, Ejemplo());
  EXPECT_EQ(out.str(),
            "nombre,votos,R\n"
            "Álava,1234,0.25\n"
            "\"Sí; \"\"no\"\", tal vez\",NA,-1.5\n");
}

TEST(EscritorCsv, PuntoYComaConComaDecimal) {
  std::ostringstream out;
  EscribirCsv(out, Ejemplo(), {';', ','});
  EXPECT_EQ(out.str(),
            "nombre;votos;R\n"
            "Álava;1234;0,25\n"
            "\"Sí; \"\"no\"\", tal vez\";NA;-1,5\n");
}

TEST(EscritorCsv, FilaDeOtraTabla) {
  std::ostringstream out;
  EscritorCsv csv(out, Ejemplo().columnas);
  EXPECT_THROW(csv.Escribir({Celda::NA()}), std::logic_error);
}

TEST(DoStata, ImportaConEtiquetas) {
  std::ostringstream out;
  EscribirDoStata(out, Ejemplo().columnas, "prueba.csv", {';', ','});
  EXPECT_EQ(out.str(),
            "* prueba.csv con las etiquetas de sus columnas\n"
            "import delimited using `\"prueba.csv\"', clear varnames(1) case(preserve) "
            "encoding(\"utf-8\") asdouble delimiters(\";\") decimalseparator(,) stringcols(1) "
            "numericcols(2 3)\n"
            "label variable nombre `\"Nombre\"'\n"
            "label variable votos `\"Votos\"'\n");
}

TEST(CeldasValores, NoCalculableEsNA) {
  VectorIndices v{};
  for (int i = 0; i < kValoresVector; ++i) v[i] = i + 0.5L;
  v[EnVector("CS_r2")] = -1;  // CS not computable
  v[EnVector("CSco_r2")] = 0;  // r2 0 counts as not computable too, as the level report blanks it
  v[EnVector("Robu_ok")] = -1;
  v[EnVector("RbRe_ok")] = 1;
  const Fila f = CeldasValores(kIndicesCalculo, v, {.posiciones = false});
  const std::vector<Columna> columnas = ColumnasValores(kIndicesCalculo);
  ASSERT_EQ(f.size(), columnas.size());
  auto celda = [&](const char* nombre) {
    const int k = Lugar(kIndicesCalculo, nombre);
    EXPECT_EQ(columnas.at(k).nombre, nombre);
    return f.at(k);
  };
  for (const char* na : {"CS", "CS_r2", "CSco", "CSco_r2", "Robu", "PSa", "PP_e", "PP_p", "DiPP"})
    EXPECT_EQ(celda(na).tipo, Celda::Tipo::NA) << na;
  for (const char* n : {"SL", "CscF", "CscF_r2", "RbRe", "DiNP"})
    EXPECT_EQ(celda(n).numero, v[Lugar(kIndicesCalculo, n)]) << n;
  EXPECT_EQ(celda("Robu_ok").numero, 0);
  EXPECT_EQ(celda("RbRe_ok").numero, 1);
  const Fila g = CeldasValores(kIndicesCalculo, v, {.posiciones = true});
  EXPECT_EQ(g[EnVector("PSa")].numero, v[EnVector("PSa")]);
  EXPECT_EQ(g[EnVector("DiPP")].numero, v[EnVector("DiPP")]);
}

TEST(CeldasValores, SinEscanosLaVersionParlamentariaEsNA) {
  std::vector<long double> x(Cuenta(kVolatilidadCalculo), 2.5L);
  const Fila f = CeldasValores(kVolatilidadCalculo, x, {.escanos = false});
  const std::vector<Columna> columnas = ColumnasValores(kVolatilidadCalculo);
  ASSERT_EQ(f.size(), columnas.size());
  for (std::size_t k = 0; k < f.size(); ++k) {
    const bool parlamentaria = columnas[k].nombre.ends_with("_p");
    EXPECT_EQ(f[k].tipo, parlamentaria ? Celda::Tipo::NA : Celda::Tipo::Numero) << columnas[k].nombre;
  }
  for (const Celda& c : CeldasValores(kVolatilidadCalculo, x, {})) EXPECT_EQ(c.numero, 2.5L);
}

TEST(CeldasValores, SinVolatilidadOSinBloquesLosPorcentajesSonNA) {
  // VT_e 0: its shares pVB_e and pVIB_e are shares of nothing; VT_p is not 0.
  std::vector<long double> x(Cuenta(kVolatilidadCalculo), 2.5L);
  x[Lugar(kVolatilidadCalculo, "VT_e")] = 0;
  auto tipo = [](const Fila& f, const char* nombre) { return f.at(Lugar(kVolatilidadCalculo, nombre)).tipo; };
  const Fila f = CeldasValores(kVolatilidadCalculo, x, {});
  for (const char* na : {"pVB_e", "pVIB_e"}) EXPECT_EQ(tipo(f, na), Celda::Tipo::NA) << na;
  for (const char* n : {"VT_e", "VB_e", "VIB_e", "pVB_p", "pVIB_p", "PT_A_e"}) EXPECT_EQ(tipo(f, n), Celda::Tipo::Numero) << n;
  // Without blocs, VB, VIB and their shares of both versions.
  const Fila g = CeldasValores(kVolatilidadCalculo, x, {.bloques = false});
  for (const char* na : {"VB_e", "VIB_e", "pVB_e", "pVIB_e", "VB_p", "VIB_p", "pVB_p", "pVIB_p"})
    EXPECT_EQ(tipo(g, na), Celda::Tipo::NA) << na;
  for (const char* n : {"VT_e", "VT_p", "Esc_e", "PT_B_p", "cob_votos_2"}) EXPECT_EQ(tipo(g, n), Celda::Tipo::Numero) << n;
  // The file's table: the shares of a VT of 0 too.
  std::vector<long double> y(Cuenta(kVolatilidadFichero), 1.0L);
  y[Lugar(kVolatilidadFichero, "VT_p")] = 0;
  const Fila h = CeldasValores(kVolatilidadFichero, y, {});
  EXPECT_EQ(h.at(Lugar(kVolatilidadFichero, "pVB_p")).tipo, Celda::Tipo::NA);
  EXPECT_EQ(h.at(Lugar(kVolatilidadFichero, "pVB_e")).tipo, Celda::Tipo::Numero);
}

}  // namespace
}  // namespace talvero
