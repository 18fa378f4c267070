#include "resultados/mapas.h"

#include <functional>

#include "apoyo/directorio.h"
#include "plataforma/rechazo.h"

namespace talvero {
namespace {

class Mapas : public EnDirectorio {};

// A file refused by its reader, with where and why.
struct Refusal {
  const char* que;  // the reader
  std::string contenido;
  std::string mensaje;  // the whole text of the refusal
};

void Leer(const std::string& que, const std::string& ruta) {
  if (que == "siglas") LeerMapaSiglas(ruta);
  else if (que == "nombres") LeerMapaNombres(ruta);
  else if (que == "clases") LeerClases(ruta);
  else if (que == "posiciones") LeerPosiciones(ruta);
  else if (que == "enlaces") LeerEnlaces(ruta);
  else if (que == "codigos") LeerCodigosImportados(ruta);
  else LeerBloques(ruta);
}

TEST_F(Mapas, CadaLectorRechazaConFicheroLineaYColumna) {
  const Refusal casos[] = {
      {"siglas", "etiqueta,sigla\nPSOE,PS OE\n",
       "m.csv, línea 2, columna 2 (sigla): «PS OE» no es una sigla: de 1 a 15 caracteres de la página de "
       "códigos 437, sin blancos"},
      {"siglas", "etiqueta,sigla\nPSOE,A\nPSOE,B\n",
       "m.csv, línea 3, columna 1 (etiqueta): la etiqueta «PSOE» ya tiene «A» en la línea 2 y aquí «B»"},
      {"siglas", "etiqueta,sigla\n,A\n", "m.csv, línea 2, columna 1 (etiqueta): falta la etiqueta"},
      {"siglas", "etiqueta,sigla\n日本,日本\n",
       "m.csv, línea 2, columna 2 (sigla): «日本» no es una sigla: de 1 a 15 caracteres de la página de "
       "códigos 437, sin blancos"},
      {"nombres", "nivel,codigo_fuente,nombre\nProv,04,Almería\nProv,4,Almeria\n",
       "m.csv, línea 3, columna 3 (nombre): la unidad «4» del nivel Prov ya tiene «Almería» en la línea 2 y "
       "aquí «Almeria»"},
      {"clases", "sigla,clase\nA,X\nA,Y\n", "m.csv, línea 3, columna 1 (sigla): «A» está ya en la clase «X» (línea 2)"},
      {"clases", "partido,clase\nA,X\n", "m.csv, línea 1: falta la columna «etiqueta» (tabla de clases, o la columna «sigla»); la cabecera tiene: partido, clase"},
      {"posiciones", "etiqueta,posicion\nX,1\nY,izquierda\n",
       "m.csv, línea 3, columna 2 (posicion): posición no válida: «izquierda»"},
      {"posiciones", "etiqueta,posicion\nX,inf\n", "m.csv, línea 2, columna 2 (posicion): posición no válida: «inf»"},
      {"posiciones", "etiqueta,posicion\nX,1\nX,2\n",
       "m.csv, línea 3, columna 2 (posicion): «X» ya tiene la posición 1 en la línea 2"},
      {"enlaces", "eleccion,etiqueta,partido\n1,PSOE,PS\n1,PSOE,PSC\n",
       "m.csv, línea 3, columna 3 (partido): la etiqueta «PSOE» de la elección 1 ya tiene «PS» en la línea 2 y "
       "aquí «PSC»"},
      {"enlaces", "pair,election,party,common_label\n2015->2016,2019,A,B\n",
       "m.csv, línea 2, columna 2 (election): la elección «2019» no es ninguna de las del par «2015->2016»"},
      {"enlaces", "eleccion,etiqueta,partido\n1,,X\n", "m.csv, línea 2, columna 2 (etiqueta): falta la etiqueta"},
      {"codigos", "nivel,codigos,codigo_fuente,nombre_fuente,nombre\nProv,1 x,4,Almería,Almería\n",
       "m.csv, línea 2, columna 2 (codigos): «1 x» no son códigos de la suite: números de 0 a 255 separados por "
       "un blanco"},
      {"codigos", "nivel,codigos,codigo_fuente,nombre_fuente,nombre\nProv,1 256,4,Almería,Almería\n",
       "m.csv, línea 2, columna 2 (codigos): «1 256» no son códigos de la suite: números de 0 a 255 separados por "
       "un blanco"},
      {"codigos", "nivel,codigos,codigo_fuente,nombre_fuente,nombre\nProv,1 4,4,Almería,Almería\nProv,1 4,4,Almería,Almeria\n",
       "m.csv, línea 3, columna 5 (nombre): la unidad de códigos «1 4» ya tiene «Almería» en la línea 2 y aquí "
       "«Almeria»"},
      {"bloques", "partido,bloque\nA,I\nA,D\n",
       "m.csv, línea 3, columna 2 (bloque): el partido «A» ya tiene «I» en la línea 2 y aquí «D»"},
      {"bloques", "partido,bloque\nA,I\nB,I\n",
       "m.csv: hacen falta al menos dos bloques para la volatilidad entre bloques"},
  };
  for (const Refusal& c : casos) {
    Poner("m.csv", c.contenido);
    try {
      Leer(c.que, "m.csv");
      ADD_FAILURE() << c.que << " no rechaza: " << c.contenido;
    } catch (const Rechazo& r) {
      EXPECT_EQ(r.what(), c.mensaje) << c.que;
    }
  }
}

TEST_F(Mapas, UnaClaveRepetidaQueDiceLoMismoSeAdmite) {
  Poner("p.csv", "sigla,etiqueta,posicion\nEHBILDU,,1.8\n,EH Bildu,1.8e0\nEHBILDU,,1.80\nPP,PP,7\n");
  const auto p = LeerPosiciones("p.csv");
  ASSERT_EQ(p.size(), 3u);  // EHBILDU once; a label and an acronym are different keys
  EXPECT_EQ(p[0].partido.sigla, "EHBILDU");
  EXPECT_EQ(p[1].partido.etiqueta, "EH Bildu");
  EXPECT_EQ(p[2].partido.etiqueta, "PP");
  EXPECT_EQ(p[1].valor, 1.8L);
  Poner("s.csv", "etiqueta,sigla,origen\nMÉS COMPROMÍS,MESCOMPROMIS,mapa\nMÉS COMPROMÍS,MESCOMPROMIS,mapa\n");
  EXPECT_EQ(LeerMapaSiglas("s.csv").sigla.at("MÉS COMPROMÍS"), "MESCOMPROMIS");
  // a question mark of its own, as importar writes for «¿Quién?» or 日本
  Poner("q.csv", "etiqueta,sigla\n¿Quién?,¿QUIÉN?\n日本,??\n");
  EXPECT_EQ(LeerMapaSiglas("q.csv").sigla.at("日本"), "??");
  Poner("n.csv", "nivel,codigo_fuente,nombre\nProv,04,Almería\nProv,4,Almería\n");
  EXPECT_EQ(LeerMapaNombres("n.csv").at({"Prov", "4"}), "Almería");
}

// The labels of two tables, and their checks.
class Enlazado : public Mapas {
 protected:
  std::unordered_map<std::string, int> abril_{{"PODEMOS-IU-EQUO", 0}, {"PSOE", 1}, {"CCa-PNC", 2}, {"Nca", 3},
                                              {"Front", 4}},
      noviembre_{{"PODEMOS-IU", 0}, {"PSOE", 1}, {"CCa-PNC-NC", 2}, {"MÁS PAÍS", 3}};
  std::vector<EleccionEnlazada> elecciones_{{"2019_04", "abr.csv", &abril_}, {"2019_11", "nov.csv", &noviembre_}};
  std::vector<int> Comprobar(const Enlaces& e, const Bloques* b) {
    const std::vector<int> de_fila = EleccionesDeFilas(e, {"2019_04", "2019_11"});
    ComprobarEnlaces(e, de_fila, elecciones_, b);
    return de_fila;
  }
};

TEST_F(Enlazado, UnaEtiquetaQueNoTieneLaTablaSeRechaza) {
  Poner("e.csv", "eleccion,etiqueta,partido\n1,PSOE,PSOE\n2,ECP-TYPO,ECP\n");
  try {
    Comprobar(LeerEnlaces("e.csv"), nullptr);
    ADD_FAILURE();
  } catch (const Rechazo& r) {
    EXPECT_STREQ(r.what(), "e.csv, línea 3: la etiqueta «ECP-TYPO» no está en la tabla de 2019_11 (nov.csv): "
                           "¿error de escritura?");
  }
  // in the other table: said so
  Poner("e.csv", "eleccion,etiqueta,partido\n2019_11,Nca,CC\n");
  try {
    Comprobar(LeerEnlaces("e.csv"), nullptr);
    ADD_FAILURE();
  } catch (const Rechazo& r) {
    EXPECT_NE(std::string(r.what()).find("(está en la de 2019_04): ¿error de escritura?"), std::string::npos)
        << r.what();
  }
  Poner("e.csv", "eleccion,etiqueta,partido\n3,PSOE,PSOE\n");
  EXPECT_THROW(Comprobar(LeerEnlaces("e.csv"), nullptr), Rechazo);
  // a bloc for a party that is neither a key nor a label
  Poner("e.csv", "eleccion,etiqueta,partido\n1,PSOE,Socialistas\n");
  Poner("b.csv", "partido,bloque\nSocialistas,I\nPP,D\n");
  const Bloques b = LeerBloques("b.csv");
  try {
    Comprobar(LeerEnlaces("e.csv"), &b);
    ADD_FAILURE();
  } catch (const Rechazo& r) {
    EXPECT_STREQ(r.what(), "b.csv, línea 3: «PP» no es un partido de los enlaces ni una etiqueta de las tablas: "
                           "¿error de escritura?");
  }
}

TEST_F(Enlazado, LosPartidosDeUnPar) {
  // The crosswalk of the shared data: its rows of other pairs are left aside.
  Poner("e.csv",
        "pair,election,party,common_label\n"
        "2015_12->2016_06,2015_12,PODEMOS,UNIDOS PODEMOS\n"
        "2019_04->2019_11,2019_04,PODEMOS-IU-EQUO,UNIDAS PODEMOS\n"
        "2019_04->2019_11,2019_11,PODEMOS-IU,UNIDAS PODEMOS\n"
        "2019_04->2019_11,2019_04,CCa-PNC,CC-NC\n"
        "2019_04->2019_11,2019_04,Nca,CC-NC\n"
        "2019_04->2019_11,2019_11,CCa-PNC-NC,CC-NC\n"
        "2019_04->2019_11,2019_04,PSOE,Socialistas\n");
  const Enlaces e = LeerEnlaces("e.csv");
  EXPECT_TRUE(e.cruce);
  Poner("b.csv", "partido,bloque\nUNIDAS PODEMOS,I\nMÁS PAÍS,I\nCC-NC,D\n");
  const Bloques b = LeerBloques("b.csv");
  const std::vector<int> de_fila = Comprobar(e, &b);
  EXPECT_EQ(de_fila, (std::vector<int>{-1, 0, 1, 0, 0, 1, 0}));
  const std::array<std::vector<std::string>, 2> etiquetas = {
      std::vector<std::string>{"PODEMOS-IU-EQUO", "PSOE", "CCa-PNC", "Nca", "Front"},
      std::vector<std::string>{"PODEMOS-IU", "PSOE", "CCa-PNC-NC", "MÁS PAÍS"}};
  std::array<std::vector<int>, 2> partido;
  const PartidosPar p = EnlazarPar(&e, de_fila, 0, 1, etiquetas, &b, partido);
  // The keys as they come, then the labels named nowhere by name; PSOE of
  // November, named nowhere, is linked to April's PSOE.
  EXPECT_EQ(p.nombres, (std::vector<std::string>{"UNIDAS PODEMOS", "CC-NC", "Socialistas", "Front", "MÁS PAÍS"}));
  EXPECT_EQ(p.enlazados, 3);
  EXPECT_EQ(p.enlazado, (std::vector<char>{1, 1, 1, 0, 0}));
  EXPECT_EQ(p.bloque, (std::vector<int>{0, 1, -1, -1, 0}));
  EXPECT_EQ(partido[0], (std::vector<int>{0, 2, 1, 1, 3}));
  EXPECT_EQ(partido[1], (std::vector<int>{0, 2, 1, 4}));
  // Without links every label is the party of its name.
  const PartidosPar q = EnlazarPar(nullptr, {}, 0, 1, etiquetas, nullptr, partido);
  EXPECT_EQ(q.enlazados, 0);
  EXPECT_EQ(q.nombres.size(), 8u);
  EXPECT_EQ(partido[0][1], partido[1][1]);  // PSOE
}

}  // namespace
}  // namespace talvero
