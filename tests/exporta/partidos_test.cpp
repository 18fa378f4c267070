#include "exporta/partidos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "apoyo/directorio.h"
#include "bdpart/bdpart.h"

namespace talvero {
namespace {

// The three-level working directory of the dimnivel tests (Pais > Norte, Sur
// > Alta, Baja, Vacia, Costa), as its generator lists it.
class Partidos : public EnDirectorio {
 protected:
  void SetUp() override {
    EnDirectorio::SetUp();
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(CASOS) /
                                                               "tres_niveles" / "entrada"))
      std::filesystem::copy(f.path(), f.path().filename());
  }
};

std::string Texto(const Celda& c) { return c.tipo == Celda::Tipo::Texto ? c.texto : "?"; }

TEST_F(Partidos, CadaUnidadConSusPartidosConVotosEnOrdenDeVotos) {
  BaseDatos base("");
  const Tabla t = TablaPartidosDirectorio(base, NombresImportados::De(base.Ruta()));
  std::vector<std::string> nombres;
  for (const Columna& c : t.columnas) nombres.push_back(c.nombre);
  EXPECT_EQ(nombres, (std::vector<std::string>{"nivel", "nombre_nivel", "codigo_0", "codigo_1",
                                               "codigo_2", "nombre", "nombre_corto", "partido",
                                               "sigla", "votos", "escanos", "pct_votos",
                                               "pct_escanos", "desviacion", "pane"}));
  // unit -> "party votes seats" in row order; Baja's E has no votes, Vacia no records.
  std::map<std::string, std::string> filas;
  for (const Fila& f : t.filas) {
    std::string& s = filas[Texto(f[1]) + "/" + Texto(f[5])];
    if (!s.empty()) s += ' ';
    s += Texto(f[7]);
    for (int i : {9, 10}) s += ':' + std::to_string(int(f[i].numero));
  }
  EXPECT_EQ(filas, (std::map<std::string, std::string>{
                       {"Pais/Pais", "A:1200:8 B:900:4 D:500:5 C:400:2"},
                       {"Region/Norte", "A:800:4 B:800:4 C:400:2"},
                       {"Region/Sur", "D:500:5 A:400:4 B:100:0"},
                       {"Provin/Alta", "A:600:3 B:300:1 C:100:0"},
                       {"Provin/Baja", "B:500:3 C:300:2 A:200:1"},
                       {"Provin/Costa", "D:500:5 A:400:4 B:100:0"}}));
  // Pais, A: 40 % of the votes, 8 of 19 seats; codes of the levels below are NA.
  const Fila& a = t.filas[0];
  EXPECT_EQ(a[0].numero, 0);
  EXPECT_EQ(a[2].numero, 1);
  EXPECT_EQ(a[3].tipo, Celda::Tipo::NA);
  EXPECT_NEAR(double(a[11].numero), 40, 1e-9);
  EXPECT_NEAR(double(a[12].numero), 800.0 / 19, 1e-9);
  EXPECT_NEAR(double(a[13].numero), 800.0 / 19 - 40, 1e-9);
  EXPECT_EQ(t.filas[3][14].numero, 1);  // C is PANE
  // A reader writes nothing: no party work file is left behind.
  EXPECT_FALSE(std::filesystem::exists("partido.aux"));
}

// The names importar kept: a unit's full name where its codes and its name in
// the level file are those of the file's row (Baja's row names another unit);
// a party's label where one label has the acronym (B has two, C none).
TEST_F(Partidos, NombresYEtiquetasQueGuardoImportar) {
  Poner("codigos-importados.csv",
        "nivel,codigos,codigo_fuente,nombre_fuente,nombre,dat\n"
        "Region,1,N,Norte de la isla,Norte,\nProvin,1 2,B,Baja California,Otra,\n"
        "Provin,2 3,C,\"Costa Brava, la\",Costa,\n");
  Poner("siglas-importadas.csv",
        "etiqueta,sigla,origen\nAlianza Azul,A,automatica\nBloque 1,B,mapa\nBloque 2,B,mapa\n");
  BaseDatos base("");
  std::map<std::string, std::string> unidades, partidos;
  for (const Fila& f : TablaPartidosDirectorio(base, NombresImportados::De(base.Ruta())).filas) {
    unidades[Texto(f[6])] = Texto(f[5]);
    partidos[Texto(f[8])] = Texto(f[7]);
  }
  EXPECT_EQ(unidades, (std::map<std::string, std::string>{{"Pais", "Pais"},
                                                          {"Norte", "Norte de la isla"},
                                                          {"Sur", "Sur"},
                                                          {"Alta", "Alta"},
                                                          {"Baja", "Baja"},
                                                          {"Costa", "Costa Brava, la"}}));
  EXPECT_EQ(partidos, (std::map<std::string, std::string>{
                          {"A", "Alianza Azul"}, {"B", "B"}, {"C", "C"}, {"D", "D"}}));
}

}  // namespace
}  // namespace talvero
