#include "resultados/tabla.h"

#include "apoyo/directorio.h"
#include "plataforma/rechazo.h"

namespace talvero {
namespace {

class Tabla : public EnDirectorio {
 protected:
  // Every row of t.csv, read with the options `o`.
  std::vector<FilaResultados> Leer(const std::string& bytes, const OpcionesTabla& o = {}) {
    Poner("t.csv", bytes);
    LectorTabla t("t.csv", o);
    std::vector<FilaResultados> filas;
    FilaResultados f;
    while (t.Siguiente(f)) filas.push_back(f);
    return filas;
  }
  // The refusal of reading t.csv.
  Rechazo Rechazar(const std::string& bytes, const OpcionesTabla& o = {}) {
    try {
      Leer(bytes, o);
    } catch (const Rechazo& r) {
      return r;
    }
    ADD_FAILURE() << "no se rechaza";
    return Rechazo("", 0, 0, "");
  }
};

// Options changed from the defaults by `f`.
template <typename F>
OpcionesTabla Con(F f) {
  OpcionesTabla o;
  f(o);
  return o;
}

const char* kCabecera = "region_code,region_name,district_code,district_name,party,votes,seats\r\n";

TEST_F(Tabla, LeeFilasConSeparadorCodificacionYComillas) {
  struct Caso {
    std::string bytes;
    OpcionesTabla o;
  };
  std::string utf8 = std::string(kCabecera) + "01,Andalucía,04,\"Almería, la\",PSOE,89295,2\r\n";
  std::string latin1 = "region_code;region_name;district_code;district_name;party;votes;seats\n"
                       "01;Andaluc\xED" "a;04;\"Almer\xED" "a, la\";PSOE;89295;2\n";
  for (const Caso& c : {Caso{utf8, {}}, Caso{"\xEF\xBB\xBF" + utf8, {}},
                        Caso{latin1, Con([](auto& o) { o.latin1 = true; })},
                        Caso{latin1, Con([](auto& o) { o.latin1 = true, o.sep = ';'; })}}) {
    auto filas = Leer(c.bytes, c.o);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].linea, 2);
    EXPECT_EQ(filas[0].partido, "PSOE");
    EXPECT_EQ(filas[0].votos, 89295);
    EXPECT_EQ(filas[0].escanos, 2);
    EXPECT_EQ(filas[0].codigos, (std::vector<std::string>{"01", "04"}));
    EXPECT_EQ(filas[0].nombres, (std::vector<std::string>{"Andalucía", "Almería, la"}));
  }
}

// A line without quotes is split without the CSV parser: its fields and
// lines are those the parser gives the same line with a quoted field more.
TEST_F(Tabla, UnaLineaSinComillasDaLosCamposDelAnalizador) {
  const std::vector<std::string> lineas = {
      "a,b,c", " a , b ,c ", "a,,", ",b,", ",,c", "a b,\tc\t,d", "x;y,z,w", "1.0,-3,\xC3\xA9"};
  for (const char* fin : {"\n", "\r\n", "\r"}) {
    std::string sencillo = "h1,h2,h3" + std::string(fin), comillas = "h1,h2,h3,h4" + std::string(fin);
    for (const auto& l : lineas) {
      sencillo += l + fin;
      comillas += l + ",\"q\"" + fin;
    }
    Poner("s.csv", sencillo);
    Poner("c.csv", comillas);
    LectorCsv s("s.csv"), c("c.csv");
    for (const auto& l : lineas) {
      ASSERT_TRUE(s.Siguiente() && c.Siguiente()) << l;
      EXPECT_EQ(s.Linea(), c.Linea()) << l;
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(s.Texto(k), c.Texto(k)) << l << " " << k;
        EXPECT_EQ(s.LineaCampo(k), c.LineaCampo(k)) << l;
      }
    }
    EXPECT_FALSE(s.Siguiente() || c.Siguiente());
  }
}

TEST_F(Tabla, NumeraLasLineasConCamposDeVariasLineas) {
  // LF, CR LF and lone CR line ends
  for (std::string fin : {"\n", "\r\n", "\r"}) {
    auto filas = Leer("r,p,v" + fin + "1,\"dos" + fin + "lineas\",5" + fin + fin + "1,B,7.00" + fin +
                          "1,C,0",
                      Con([](auto& o) { o.niveles = {{"R", "r", ""}}, o.partido = "p", o.votos = "v"; }));
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0].partido, "dos" + fin + "lineas");
    EXPECT_EQ(filas[1].linea, 5);
    EXPECT_EQ(filas[1].votos, 7);
    EXPECT_EQ(filas[1].escanos, 0);  // no seats column
    EXPECT_EQ(filas[2].linea, 6);
    EXPECT_TRUE(filas[2].nombres[0].empty());
  }
}

TEST_F(Tabla, RechazaConFicheroLineaYColumna) {
  struct Caso {
    std::string fila;
    long linea, columna;
    std::string mensaje;
  };
  for (const Caso& c : {
           Caso{"01,A,04,B,PSOE,12x,2", 2, 6, "no es un número"},
           Caso{"01,A,04,B,PSOE,-3,2", 2, 6, "negativo"},
           Caso{"01,A,04,B,PSOE,3,", 2, 7, "falta el número"},
           Caso{"01,A,04,B,PSOE,1000000000000,0", 2, 6, "demasiado grande"},
           Caso{"01,A,04,B, ,3,0", 2, 5, "etiqueta de partido vacía"},
           Caso{"01,A,,B,PSOE,3,0", 2, 3, "código vacío"},
           Caso{"01,A,04,B,PSOE,3", 2, 0, "6 campos"},
           Caso{"01,A,04,B\xE9,PSOE,3,0", 2, 4, "UTF-8"},
           // UTF-8 that is not well formed: an encoded surrogate, a code point
           // above U+10FFFF, overlong forms
           Caso{"01,A,04,B,PSOE\xED\xA0\x80,3,0", 2, 5, "UTF-8"},
           Caso{"01,A,04,B,PSOE\xF4\x90\x80\x80,3,0", 2, 5, "UTF-8"},
           Caso{"01,A,04,B,PSOE\xF5\x80\x80\x80,3,0", 2, 5, "UTF-8"},
           Caso{"01,A,04,B,\xC0\xAFPSOE,3,0", 2, 5, "UTF-8"},
           Caso{"01,A,04,B,\xE0\x80\xAFPSOE,3,0", 2, 5, "UTF-8"},
           Caso{"01,A,04,B,\xF0\x80\x80\xAFPSOE,3,0", 2, 5, "UTF-8"},
           Caso{"01,A,04,\"B,PSOE,3,0\n", 2, 0, "comillas"},
           Caso{"01,A,04,B\"x\",PSOE,3,0\n", 2, 0, "comillas"},
       }) {
    Rechazo r = Rechazar(std::string(kCabecera) + c.fila);
    EXPECT_EQ(r.Fichero(), "t.csv") << c.fila;
    EXPECT_EQ(r.Linea(), c.linea) << c.fila;
    EXPECT_EQ(r.Columna(), c.columna) << c.fila;
    EXPECT_NE(r.Mensaje().find(c.mensaje), std::string::npos) << c.fila << ": " << r.what();
  }
}

TEST_F(Tabla, AceptaElUtf8BienFormadoDeLosExtremos) {
  // U+0080, U+D7FF and U+E000 around the surrogates, U+FFFF, U+10000, U+10FFFF
  const std::string etiqueta = "\xC2\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
  auto filas = Leer(std::string(kCabecera) + "01,A,04,B," + etiqueta + ",3,0\n");
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].partido, etiqueta);
}

TEST_F(Tabla, RechazaUnaCabeceraSinLasColumnas) {
  Rechazo r = Rechazar("region_code,district_code,party,seats\n1,1,A,0\n");
  EXPECT_EQ(r.Linea(), 1);
  EXPECT_NE(r.Mensaje().find("«votes» (opción --votos)"), std::string::npos) << r.what();
  r = Rechazar("region_code,district_code,party,votes\n", Con([](auto& o) { o.escanos_dado = true; }));
  EXPECT_NE(r.Mensaje().find("«seats»"), std::string::npos) << r.what();
  r = Rechazar("");
  EXPECT_NE(r.Mensaje().find("vacío"), std::string::npos) << r.what();
  r = Rechazar("\xEF\xBB\xBF" + std::string(kCabecera), Con([](auto& o) { o.latin1 = true; }));
  EXPECT_NE(r.Mensaje().find("UTF-8"), std::string::npos) << r.what();
  // a header and blank lines, but no row
  r = Rechazar(std::string(kCabecera) + "\n \n");
  EXPECT_NE(r.Mensaje().find("no tiene filas de resultados"), std::string::npos) << r.what();
}

TEST_F(Tabla, CleaEligeUnaEleccionYTrataLosValoresAusentes) {
  std::string clea =
      "ctr_n,yr,cst,cst_n,pty,pty_n,vv1,seat\n"
      "Spain,2019,1,Almeria,1,PSOE,89295,2\n"
      "Spain,2019,1,Almeria,2,PP,-990,-990\n"
      "Spain,2016,1,Almeria,1,PSOE,100,1\n";
  auto filas = Leer(clea, Con([](auto& o) { o.clea = o.omitir_faltantes = true, o.ano = "2019"; }));
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].partido, "PSOE");
  EXPECT_EQ(filas[0].codigos, std::vector<std::string>{"1"});
  EXPECT_EQ(filas[0].nombres, std::vector<std::string>{"Almeria"});
  Rechazo r = Rechazar(clea, Con([](auto& o) { o.clea = true, o.ano = "2019"; }));
  EXPECT_EQ(r.Linea(), 3);
  EXPECT_NE(r.Mensaje().find("--faltantes omitir"), std::string::npos) << r.what();
  r = Rechazar(clea, Con([](auto& o) { o.clea = o.omitir_faltantes = true; }));
  EXPECT_EQ(r.Linea(), 4);
  EXPECT_NE(r.Mensaje().find("--ctr y --ano"), std::string::npos) << r.what();
  r = Rechazar(clea, Con([](auto& o) { o.clea = true, o.ano = "1977"; }));
  EXPECT_NE(r.Mensaje().find("elección elegida"), std::string::npos) << r.what();
}

}  // namespace
}  // namespace talvero
