#include "informe/pagina.h"

#include <gtest/gtest.h>

#include <string>

#include "apoyo/directorio.h"
#include "estadis/estadisticas.h"
#include "informe/tablas_ruta.h"
#include "plataforma/rechazo.h"
#include "tablas/indices.h"

namespace talvero {
namespace {

Celda N(long double x) { return Celda::Numero(x); }

TEST(Estadisticas, PorNivelSinNAniColumnasDeTextoNiCodigos) {
  // A party's row number and a flag are values but no measures: no summary.
  Tabla t{"indices",
          {{"nivel", "", false}, {"codigo_1", "", false}, {"nombre", "", true},
           {"Gmc", "G", false}, {"Lmax_partido", "", false}, {"CS", "", false},
           {"Robu_ok", "", false}},
          {}};
  t.filas = {{N(0), Celda::NA(), Celda::Texto("Todo"), N(5), N(1), Celda::NA(), N(0)},
             {N(1), N(1), Celda::Texto("a"), N(3), N(2), N(2), N(1)},
             {N(1), N(2), Celda::Texto("b"), N(1), N(1), Celda::NA(), N(0)},
             {N(1), N(3), Celda::Texto("c"), N(8), N(3), N(4), N(1)},
             {N(1), N(4), Celda::Texto("d"), N(4), N(1), N(6), N(1)}};
  const Tabla e = EstadisticasNiveles(t);
  ASSERT_EQ(e.columnas.size(), 4u);
  EXPECT_EQ(e.columnas[2].nombre, "Gmc");
  EXPECT_EQ(e.columnas[2].etiqueta, "G");
  EXPECT_EQ(e.columnas[3].nombre, "CS");
  ASSERT_EQ(e.filas.size(), 14u);
  const char* nombres[7] = {"Min", "Q1", "Me", "Q3", "Max", "Media", "Sd"};
  const Estadisticos gmc = EstadisticosDe({3, 1, 8, 4}), cs = EstadisticosDe({2, 4, 6});
  for (int k = 0; k < 7; ++k) {
    const Fila& cero = e.filas[k];
    const Fila& uno = e.filas[7 + k];
    EXPECT_EQ(cero[0].numero, 0);
    EXPECT_EQ(cero[1].texto, nombres[k]);
    EXPECT_EQ(cero[2].numero, k == 6 ? 0 : 5) << k;  // one unit: sd 0
    EXPECT_EQ(cero[3].tipo, Celda::Tipo::NA);        // no value at all
    EXPECT_EQ(uno[0].numero, 1);
    const long double g = k < 5 ? gmc.orden[k] : k == 5 ? gmc.media : gmc.sd;
    const long double c = k < 5 ? cs.orden[k] : k == 5 ? cs.media : cs.sd;
    EXPECT_EQ(uno[2].numero, N(g).numero) << k;
    EXPECT_EQ(uno[3].numero, N(c).numero) << k;
  }
  EXPECT_EQ(e.filas[7 + 2][3].numero, 4);  // the median of 2, 4, 6 leaves the NA out
}

TEST(Pagina, DatosYTextosEscapadosTodoEnLinea) {
  const std::string raro = "</script><b>\"x\" & \\ \n";
  Tabla t{"indices", {{"nombre", raro, true}, {"Gmc", "", false}}, {}};
  t.filas = {{Celda::Texto(raro), N(0.1)}, {Celda::Texto("Añón"), Celda::NA()}};
  const std::string p = PaginaInforme("Título <b>&", "dir/\"x\"", {t});
  EXPECT_NE(p.find("<title>Título &lt;b&gt;&amp;</title>"), std::string::npos);
  EXPECT_NE(p.find("dir/&quot;x&quot;"), std::string::npos);
  const std::string json = "\"\\u003c/script\\u003e\\u003cb\\u003e\\\"x\\\" \\u0026 \\\\ \\u000a\"";
  EXPECT_NE(p.find("[[" + json + ",0.1],[\"Añón\",null]]"), std::string::npos);
  EXPECT_EQ(p.find(raro), std::string::npos);
  // Five script elements (data, three libraries, the page's own), none of them fetched.
  std::size_t scripts = 0;
  for (std::size_t i = p.find("<script"); i != std::string::npos; i = p.find("<script", i + 1))
    ++scripts;
  EXPECT_EQ(scripts, 5u);
  EXPECT_EQ(p.find("<script src"), std::string::npos);
  EXPECT_EQ(p.find("<link"), std::string::npos);
  for (const char* marca : {"@TITULO@", "@DATOS@", "@VEGA@", "@GRAFICOS@", "@ESTILO@"})
    EXPECT_EQ(p.find(marca), std::string::npos) << marca;
  EXPECT_NE(p.find("vegaEmbed"), std::string::npos);
  EXPECT_NE(p.find("@media print"), std::string::npos);
}

class TablaRuta : public EnDirectorio {};

// A table of talvero indices read back: text codes stay texts, a name that
// looks like a number stays a name, NA is NA, a decimal comma is read; a
// number column with a text refused at its line and column.
TEST_F(TablaRuta, CeldasComoLasEscribioSuSubcomando) {
  std::string cabecera, fila;
  for (const Columna& c : ColumnasIndices(1)) {
    cabecera += (cabecera.empty() ? "" : ";") + c.nombre;
    fila += fila.empty() ? "" : ";";
    fila += c.nombre == "codigo_1" ? "E14" : c.texto ? "7" : c.nombre == "SL" ? "2,5" : "NA";
  }
  Poner("t.csv", cabecera + "\n" + fila + "\n");
  const Tabla t = LeerTablaRuta("t.csv", {});
  EXPECT_EQ(t.nombre, "indices");
  ASSERT_EQ(t.filas.size(), 1u);
  for (std::size_t i = 0; i < t.columnas.size(); ++i) {
    const Celda& c = t.filas[0][i];
    const std::string& n = t.columnas[i].nombre;
    if (n == "codigo_1") EXPECT_EQ(c.texto, "E14");
    else if (t.columnas[i].texto) EXPECT_EQ(c.texto, "7") << n;
    else if (n == "SL") EXPECT_EQ(c.numero, Celda::Numero(2.5).numero);
    else EXPECT_EQ(c.tipo, Celda::Tipo::NA) << n;
  }
  Poner("m.csv", cabecera + "\n" + std::string(fila).replace(fila.find("2,5"), 3, "2,5%") + "\n");
  try {
    LeerTablaRuta("m.csv", {});
    ADD_FAILURE() << "no rechaza";
  } catch (const Rechazo& r) {
    EXPECT_NE(std::string(r.what()).find("m.csv, línea 2, columna "), std::string::npos) << r.what();
    EXPECT_NE(std::string(r.what()).find("(SL): «2,5%» no es un número"), std::string::npos) << r.what();
  }
}

// A table of talvero escanos --comparar: per unit of each level and party its
// votes and seats before and after, summed over the unit's rows (a party's
// repeated row too), parties by votes and then by label; the same whatever
// the order of the rows.
TEST_F(TablaRuta, EscanosAntesYDespuesDeCadaUnidad) {
  const std::string filas[] = {"1,1,A,60,3,2,3", "1,1,B,40,1,2,1", "1,2,A,10,0,0,0",
                               "1,2,B,30,2,2,2", "2,3,A,5,1,1,1",  "1,1,A,0,0,0,0"};
  OpcionesTabla o;
  o.partido = "partido";
  o.votos = "v";
  o.niveles = {{"R", "r", ""}, {"D", "d", ""}};
  const std::string esperado =
      "0 1 - - A 75 3 4|0 1 - - B 70 4 3|1 1 1 - A 70 2 3|1 1 1 - B 70 4 3|1 1 2 - A 5 1 1|"
      "2 1 1 1 A 60 2 3|2 1 1 1 B 40 2 1|2 1 1 2 B 30 2 2|2 1 1 2 A 10 0 0|2 1 2 3 A 5 1 1|";
  for (const int orden : {0, 1}) {
    std::string t = "r,d,partido,v,seats,escanos_antes,escanos_despues\n";
    for (int i = 0; i < 6; ++i) t += filas[orden ? (i * 5) % 6 : i] + "\n";
    Poner("e.csv", t);
    const Tabla e = LeerTablaRuta("e.csv", o);
    EXPECT_EQ(e.nombre, "escanos");
    std::string s;
    for (const Fila& f : e.filas) {
      for (std::size_t i = 0; i < f.size(); ++i) {
        const std::string& n = e.columnas[i].nombre;
        if (n.rfind("nombre", 0) == 0) continue;  // nombre_nivel, nombre, nombre_corto
        s += f[i].tipo == Celda::Tipo::NA ? "-" : f[i].tipo == Celda::Tipo::Texto ? f[i].texto : TextoNumero(f[i].numero);
        s += i + 1 < f.size() ? " " : "|";
      }
    }
    EXPECT_EQ(s, esperado) << "orden " << orden;
  }
}

}  // namespace
}  // namespace talvero
