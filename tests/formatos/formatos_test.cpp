// The binary formats: each writer puts its fields at the offsets of the
// layout, and each whole-file reader gives them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "apoyo/directorio.h"
#include "apoyo/fallo.h"
#include "formatos/filas_partido.h"
#include "formatos/indices_nivel.h"
#include "formatos/niveles.h"
#include "formatos/regionalismo.h"
#include "formatos/volatilidad_nivel.h"
#include "plataforma/real6.h"

using namespace talvero;

namespace {

class Formatos : public EnDirectorio {
 protected:
  // Record r of a file of 6-byte reals.
  static long double Real(const std::string& bytes, long r) {
    return DecodificarReal6(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 6 * r);
  }
  static RegItem Bloque(const std::string& bytes, long r) {
    return DecodificarRegItem(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 6 * r);
  }
  static RegItem Item(const std::string& nombre, std::uint16_t escanos) {
    RegItem x;
    x.primero = 0;
    x.ultimo = 1;
    x.codigos = {1, 7, 0, 0, 0};
    x.nombre = nombre;
    x.cuenta = escanos;
    x.votos = 1000;
    return x;
  }
};

TEST_F(Formatos, RegistrosYLectorDelFicheroDeIndicesDeNivel) {
  EscritorBloques f;
  CrearIndicesNivel(f, "", 3);
  for (int k = 0; k < 2; ++k) {
    f.Bloque(Item(k ? "B" : "A", 5 + k));
    std::vector<long double> v(kValoresIndices);
    for (int i = 0; i < kValoresIndices; ++i) v[i] = 100 * k + i + 1;
    f.Valores(v);
  }
  EXPECT_TRUE(f.Terminar());
  const std::string b = Bytes("D3.DD");
  ASSERT_EQ(b.size(), 6u * (2 + 2 * 53));
  EXPECT_EQ(Real(b, 0), 1);  // items - 1
  EXPECT_EQ(Real(b, 1), 3);
  EXPECT_EQ(Bloque(b, 2 + 53).nombre, "B");
  EXPECT_EQ(Real(b, 2 + 53 + 7 + 13), 114);  // item 1's value 14: the first bias value
  EXPECT_EQ(kFormatoIndices.Valor(1, BuscarValor("CS")->posicion), 2 + 53 + 7 + 13);

  const IndicesNivel x = LeerIndicesNivel("D3.DD");
  EXPECT_EQ(x.nivel, 3);
  ASSERT_EQ(x.items.size(), 2u);
  EXPECT_EQ(x.items[0].item.nombre, "A");
  EXPECT_EQ(x.items[0].item.cuenta, 5);
  EXPECT_EQ(x.items[1].valores.front(), 101);
  EXPECT_EQ(x.items[1].valores.back(), 146);
}

TEST_F(Formatos, UnEscritorSinItemsNoDejaFichero) {
  EscritorBloques f;
  CrearIndicesNivel(f, "", 1);
  EXPECT_FALSE(f.Terminar());
  EXPECT_FALSE(Existe("D1.DD"));
}

TEST_F(Formatos, RegistrosYLectorDelFicheroDeVolatilidadDeNivel) {
  EscritorBloques f;
  CrearVolatilidadNivel(f, "", {2, 19, 15});
  f.Bloque(Item("A", 3));
  std::vector<long double> v(kValoresVolatilidad, 0.5L);
  v[kValorIndicesVolatilidad - 1] = 7;  // VT_e
  f.Valores(v);
  EXPECT_TRUE(f.Terminar());
  const std::string b = Bytes("V2.VX");
  ASSERT_EQ(b.size(), 6u * (4 + 21));
  EXPECT_EQ(Real(b, 0), 0);
  EXPECT_EQ(Real(b, 2), 19);
  EXPECT_EQ(Real(b, 3), 15);
  EXPECT_EQ(Bloque(b, 4).nombre, "A");
  EXPECT_EQ(Real(b, 4 + 7 + 4), 7);

  const VolatilidadNivel x = LeerVolatilidadNivel("V2.VX");
  EXPECT_EQ(x.cabecera.nivel, 2);
  EXPECT_EQ(x.cabecera.etiqueta2, 19);
  EXPECT_EQ(x.cabecera.etiqueta1, 15);
  ASSERT_EQ(x.items.size(), 1u);
  EXPECT_EQ(x.items[0].valores[4], 7);
}

TEST_F(Formatos, CabeceraYLectoresDeLosFicherosDeRegionalismo) {
  EXPECT_EQ(FicheroRegionalismo("w/", 1, 2, 105, "REG"), "w/R1_2_105.REG");
  EXPECT_EQ(FicheroRegionalismo("", 0, 1, 7, "AUX"), "R0_1_7.AUX");
  // A work file of two lower items, each with its three values and three shares.
  FicheroRegistros f(kTamReal);
  f.Crear("R1_2_7.AUX");
  EscribirCabeceraRegional(f, 0, {40, 1, 2, Item("U", 9)});
  for (int k = 0; k < 2; ++k) {
    EscribirBloqueItem(f, Item(k ? "W" : "V", 1));
    for (long double x : {10.0L, 20.0L, 30.0L, 0.5L, 0.25L, 0.25L * k}) f.EscribirR6(x);
  }
  EscribirCuentaBloques(f, 1);
  f.Cerrar();
  const std::string b = Bytes("R1_2_7.AUX");
  EXPECT_EQ(Real(b, 1), 40);
  EXPECT_EQ(Real(b, 2), 1);
  EXPECT_EQ(Bloque(b, 3).nombre, "U");
  EXPECT_EQ(Real(b, 10), 2);
  EXPECT_EQ(Bloque(b, 11 + 13).nombre, "W");

  const Regionalismo x = LeerTrabajoRegional("R1_2_7.AUX");
  EXPECT_EQ(x.cabecera.pane, 40);
  EXPECT_EQ(x.cabecera.superior.nombre, "U");
  EXPECT_EQ(x.cabecera.j, 2);
  ASSERT_EQ(x.items.size(), 2u);
  ASSERT_EQ(x.items[1].valores.size(), 6u);
  EXPECT_EQ(x.items[1].valores[5], 0.25L);
}

TEST_F(Formatos, LectorDelIndiceDeCodigosDeNivelYTruncado) {
  // Last level 2, first 0; level 0: code 1; level 1: 3, 5, 9; level 2: 2, 99.
  const std::string bytes("\x02\x00\x01\x01\x03\x03\x05\x09\x02\x02\x63\x00\x00", 13);
  Poner(kIndiceNiveles, bytes);
  const IndiceNiveles x = LeerIndiceNiveles(kIndiceNiveles);
  EXPECT_EQ(x.primero, 0);
  EXPECT_EQ(x.ultimo, 2);
  EXPECT_EQ(x.codigos[1], (ListaCodigos{3, 5, 9}));
  EXPECT_EQ(x.Total(2), 99);
  EXPECT_TRUE(x.codigos[4].empty());
  int ultimo = 0, primero = 0;
  LeerNivelesExtremos("", ultimo, primero);
  EXPECT_EQ(ultimo, 2);
  Poner(kIndiceNiveles, bytes.substr(0, 7));
  EXPECT_FALLO(LeerIndiceNiveles(kIndiceNiveles), 100, "cgNivelo.aux");
}

TEST_F(Formatos, FilasDePartidoEnSusDesplazamientos) {
  const TablaPartidos t = {{"PSOE", 120, 7, -0.5L, 1}, {"PP", 80, 3, 0, 0}};
  EscribirFilas("DATOS.AUX", t);
  const std::string b = Bytes("DATOS.AUX");
  ASSERT_EQ(b.size(), 70u);
  EXPECT_EQ(b.substr(0, 5), "\x04PSOE");
  EXPECT_EQ(Real(b.substr(16), 0), 120);
  EXPECT_EQ(Real(b.substr(22), 0), 7);
  EXPECT_EQ(Real(b.substr(28), 0), -0.5L);
  EXPECT_EQ(b[34], 1);
  const TablaPartidos r = LeerFilas("DATOS.AUX");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].sigla, "PP");
  EXPECT_EQ(r[1].votos, 80);
}

// A row copied onto a used one: every field, the reals bit for bit (a
// negative zero, a value of 64 significant bits).
TEST_F(Formatos, CopiaDeFila) {
  FilaPartido de{"UNA SIGLA LARGA", -0.0L, 1.0L / 3, 7, 5};
  de.numero = 12;
  FilaPartido a{"X", 1, 2, 3, 4};
  CopiarFila(de, a);
  EXPECT_EQ(a.sigla, de.sigla);
  EXPECT_EQ(std::memcmp(&a.votos, &de.votos, 10), 0);
  EXPECT_EQ(std::memcmp(&a.escanos, &de.escanos, 10), 0);
  EXPECT_EQ(a.desviacion, 7);
  EXPECT_EQ(a.pane, 5);
  EXPECT_EQ(a.numero, 12u);
}

TEST(TipoDistrito, Fronteras) {
  const std::pair<int, int> casos[] = {{0, 1}, {1, 1}, {2, 2}, {5, 2}, {6, 3},
                                       {8, 3}, {9, 4}, {30, 4}, {31, 5}, {350, 5}};
  for (auto [m, t] : casos) EXPECT_EQ(TipoDistrito(m), t) << m;
}

}  // namespace
