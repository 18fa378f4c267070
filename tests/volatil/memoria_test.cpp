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
  ASSERT_NE(memoria.Incremento("PSOE"), nullptr);
  EXPECT_EQ(*memoria.Incremento("PSOE"), 0);
  EXPECT_EQ(*memoria.Incremento("PP"), 1);   // through the class of AP
  EXPECT_EQ(*memoria.Incremento("CDS"), -1);  // named nowhere
  EXPECT_EQ(memoria.Incremento("AP"), nullptr);  // never in a table
}

// Acronyms named by a class before their own name, by their name before their
// class, in no list, empty, longer than 15 bytes, and many of them: the same
// increments as the search without memory, for rows known by their acronym
// and for rows known by their number in a database.
TEST_F(Memoria, MismosIncrementosQueLaBusquedaSinMemoria) {
  std::string so = "5\r\nA\r\nA2\r\n\r\nB\r\nB2\r\n\r\nC\r\nC2\r\nC3\r\n\r\n";
  Poner("siglaso.txt", so);
  SiglasVolatilidad siglas;
  siglas.incrementos.resize(4);
  siglas.incrementos[0].listas[1] = {"X", "A2"};
  siglas.incrementos[1].listas[1] = {"A", "C3"};
  siglas.incrementos[2].listas[1] = {"B2", "UNA SIGLA LARGUISIMA"};
  siglas.incrementos[3].listas[1] = {"B", "C2", ""};
  TablaPartidos t, numerada;
  const char* nombres[] = {"A", "A2", "B", "B2", "C", "C2", "C3", "X", "Z", "", "UNA SIGLA LARGUISIMA"};
  for (int k = 0; k < 300; ++k) {
    std::string sigla = k < 11 ? nombres[k] : "P";
    if (k >= 11) sigla += std::to_string(k);
    t.push_back({sigla, 1.0L / 1024, 0, 0, 0});
    numerada.push_back(t.back());
    numerada.back().numero = static_cast<std::uint32_t>(299 - k);
  }
  ClasesBajoDemanda c1("siglaso.txt"), c2("siglaso.txt"), c3("siglaso.txt");
  MemoriaIncrementos memoria, por_numero;
  for (int vez = 0; vez < 2; ++vez) {
    TablaIncrementos sin(4), con(4), con_numeros(4);
    AcumularIncrementos(siglas, sin, t, Comicio::Primero, &c1);
    AcumularIncrementos(siglas, con, t, Comicio::Primero, &c2, nullptr, &memoria);
    AcumularIncrementos(siglas, con_numeros, numerada, Comicio::Primero, &c3, nullptr,
                        &por_numero);
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(sin[j].votos, con[j].votos) << j;
      EXPECT_EQ(sin[j].votos, con_numeros[j].votos) << j;
    }
  }
  const int esperado[] = {0, 0, 2, 2, 1, 1, 1, 0, -1, 3, 2};
  for (int k = 0; k < 11; ++k) {
    EXPECT_EQ(*memoria.Incremento(nombres[k]), esperado[k]) << k;
    EXPECT_EQ(*por_numero.Incremento(numerada[k]), esperado[k]) << k;
  }
  EXPECT_EQ(*memoria.Incremento("P299"), -1);
  // A numbered row is known by its number only.
  EXPECT_EQ(por_numero.Incremento("A"), nullptr);
  FilaPartido otra = numerada[0];
  otra.sigla = "Z";
  EXPECT_EQ(*por_numero.Incremento(otra), 0);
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
