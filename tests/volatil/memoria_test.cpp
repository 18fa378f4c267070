// The increment found for each acronym, kept between the tables of one period.
#include <gtest/gtest.h>

#include "apoyo/directorio.h"
#include "volatil/volatilidad.h"

namespace talvero {
namespace {

class Memoria : public EnDirectorio {};

TEST_F(Memoria, MismosCambiosConYSinMemoria) {
  Poner("siglaso.txt", "3\r\nPSOE\r\n\r\nPP\r\nAP\r\n\r\n");
  SiglasVolatilidad siglas;
  siglas.incrementos.resize(2);
  siglas.incrementos[0].simbolo = 'I';
  siglas.incrementos[0].listas[0] = {"PSOE"};
  siglas.incrementos[1].simbolo = 'D';
  siglas.incrementos[1].listas[0] = {"AP"};
  const TablaPartidos a = {{"PSOE", 0.5L, 0.5L, 0, 0}, {"PP", 0.3L, 0.5L, 0, 0},
                           {"CDS", 0.2L, 0, 0, 0}};
  const TablaPartidos b = {{"PP", 0.6L, 1, 0, 0}, {"CDS", 0.4L, 0, 0, 0}};
  ClasesBajoDemanda c1("siglaso.txt"), c2("siglaso.txt");
  MemoriaIncrementos memoria;
  for (const TablaPartidos* t : {&a, &b, &a}) {
    TablaIncrementos sin(2), con(2);
    Cobertura cs, cc;
    AcumularIncrementos(siglas, sin, *t, Comicio::Segundo, &c1, &cs);
    AcumularIncrementos(siglas, con, *t, Comicio::Segundo, &c2, &cc, &memoria);
    for (int j = 0; j < 2; ++j) {
      EXPECT_EQ(sin[j].votos, con[j].votos);
      EXPECT_EQ(sin[j].escanos, con[j].escanos);
    }
    EXPECT_EQ(cs.votos, cc.votos);
    EXPECT_EQ(cs.escanos, cc.escanos);
  }
  EXPECT_EQ(memoria.incremento.at("PSOE"), 0);
  EXPECT_EQ(memoria.incremento.at("PP"), 1);   // through the class of AP
  EXPECT_EQ(memoria.incremento.at("CDS"), -1);  // named nowhere
}

TEST_F(Memoria, SinClasesHastaQueUnaComparacionLasNecesita) {
  SiglasVolatilidad siglas;
  siglas.incrementos.resize(1);
  siglas.incrementos[0].listas[1] = {"PSOE"};
  ClasesBajoDemanda clases("no_existe.txt");
  MemoriaIncrementos memoria;
  TablaIncrementos t(1);
  AcumularIncrementos(siglas, t, {{"PSOE", 1, 1, 0, 0}}, Comicio::Primero, &clases, nullptr,
                      &memoria);
  AcumularIncrementos(siglas, t, {{"PSOE", 1, 1, 0, 0}}, Comicio::Primero, &clases, nullptr,
                      &memoria);
  EXPECT_FALSE(clases.Cargado());
  EXPECT_EQ(t[0].votos, -2);
}

}  // namespace
}  // namespace talvero
