// The party database reader, the item party table and the matrix line writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoyo/base.h"
#include "apoyo/directorio.h"
#include "apoyo/fallo.h"
#include "bdpart/bdpart.h"
#include "bdpart/lineas_matriz.h"
#include "formatos/bloques.h"
#include "formatos/filas_partido.h"

namespace talvero {
namespace {

class BdPart : public EnDirectorio {
 protected:
  static RegPartido Registro(std::array<std::uint8_t, 5> codigos, const std::string& sigla,
                             long double votos, long double escanos, std::uint8_t pane = 0) {
    return {.ultimo = 1, .codigos = codigos, .sigla = sigla, .pane = pane, .votos = votos,
            .escanos = escanos};
  }
  static RegItem Item(std::array<std::uint8_t, 5> codigos) {
    RegItem r;
    r.ultimo = 1;
    r.codigos = codigos;
    r.nombre = "Item";
    return r;
  }
  // Partido.bda and Talvero.cfg.
  static void Base(const std::vector<RegPartido>& rs) {
    Poner("Partido.bda", prueba::BaseDePartidos(rs));
    Poner("Talvero.cfg", "Niveles\r\nPais\r\nRegion\r\n");
  }
};

TEST_F(BdPart, LineasDeItemYLineasDeValores) {
  FicheroRegistros f(6);
  f.Crear("b.dd");
  RegItem r;
  r.primero = 1;
  r.ultimo = 3;
  r.codigos = {0, 7, 2, 99, 0};
  r.cuenta = 5;
  r.votos = 1234.5;
  EscribirBloqueItem(f, r);
  for (int v = 1; v <= 46; ++v) f.EscribirR6(v);
  f.Posicionar(0);
  SalidaTexto m;
  m.Crear("m.txt");
  LineaBloqueYValores(m, f, 46);
  m.Cerrar();
  const std::string s = Bytes("m.txt");
  EXPECT_EQ(s.substr(0, 52), "         7         2        99         5 1234.5000\r\n");
  std::vector<std::size_t> largos;
  for (std::size_t p = 52, q; (q = s.find("\r\n", p)) != std::string::npos; p = q + 2)
    largos.push_back((q - p) / 10);
  EXPECT_EQ(largos, (std::vector<std::size_t>{9, 10, 10, 10, 7}));
}

TEST_F(BdPart, ElLectorEligeRegistrosYGuardaElFicheroDeTrabajo) {
  Base({Registro({1, 9}, "A", 5, 1), Registro({1, 1}, "B", 0, 1), Registro({1, 1}, "C", 7, 0, 1),
        Registro({1, 1}, "D", 7, 2)});
  std::string b = Bytes("Partido.bda");
  b[36] = 3;  // record 1: first level above the last, it belongs to every item
  Poner("Partido.bda", b);
  Poner("Region.cg", prueba::FicheroNivel("Region", {Item({1, 1})}));
  BaseDatos base("");
  RegItem item;
  ASSERT_TRUE(LeerItem(base, 1, 0, item));
  EXPECT_FALSE(LeerItem(base, 1, 1, item));
  EXPECT_EQ(item.nombre, "Region");  // the header
  int n = 0;
  TrabajoPartido trabajo;
  ASSERT_FALSE(RecogerRegistrosItem(base, trabajo, {0, 1, 1, 1, 0, 0, 0}, n));
  EXPECT_EQ(n, 2);
  TablaPartidos t(5, FilaPartido{"VIEJA", 9, 9, 9, 9});  // rows of an earlier item
  ASSERT_FALSE(CargarTablaItem(trabajo, n, t));
  ASSERT_EQ(n, 1);  // B has no votes; C and D keep their order
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].sigla, "C");
  EXPECT_EQ(t[1].sigla, "D");
  EXPECT_EQ(t[1].votos, 7);
  EXPECT_EQ(t[1].escanos, 2);
  EXPECT_EQ(t[1].desviacion, 0);
  EXPECT_EQ(t[0].pane, 1);
  EXPECT_NE(t[0].numero, t[1].numero);
  trabajo.Guardar();
  const std::string aux = Bytes("partido.aux");
  ASSERT_EQ(aux.size(), 70u);
  EXPECT_EQ(DecodificarFila(reinterpret_cast<const std::uint8_t*>(aux.data() + 35)).sigla, "D");
  EXPECT_EQ(aux[34], 1);  // C's PANE byte
}

// 257 records of one item are more than a table holds; 255 are read.
// An item without votes leaves its records in the party work file byte for
// byte, also acronym fields with bytes behind the acronym or a length beyond 15.
TEST_F(BdPart, LosRegistrosDelFicheroDeTrabajoSonLosBytesDeLaBase) {
  Base({Registro({1, 1}, "A", 0, 0), Registro({1, 1}, "BB", 0, 0, 1), Registro({1, 2}, "C", 3, 0),
        Registro({1, 1}, "DDD", 0, 0)});
  std::string b = Bytes("Partido.bda");
  b[36 + 7 + 5] = 'x';  // record 1: a byte behind its acronym
  b[3 * 36 + 7] = 20;   // record 3: a length byte beyond 15
  Poner("Partido.bda", b);
  BaseDatos base("");
  TrabajoPartido trabajo;
  int n = 0;
  ASSERT_FALSE(RecogerRegistrosItem(base, trabajo, {0, 1, 1, 1, 0, 0, 0}, n));
  TablaPartidos t;
  EXPECT_TRUE(CargarTablaItem(trabajo, n, t));  // no votes: the records stay
  trabajo.Guardar();
  EXPECT_EQ(Bytes("partido.aux"), b.substr(0, 72) + b.substr(108, 36));
  ASSERT_FALSE(RecogerRegistrosItem(base, trabajo, {0, 1, 1, 2, 0, 0, 0}, n));
  ASSERT_FALSE(CargarTablaItem(trabajo, n, t));
  EXPECT_EQ(t[0].sigla, "C");
  EXPECT_EQ(t[0].votos, 3);
}

TEST_F(BdPart, UnItemDeMasDe256RegistrosSeRechazaConMensaje) {
  std::vector<RegPartido> rs;
  for (int k = 0; k < 257; ++k)
    rs.push_back(Registro({1, 9}, std::string(1, 'P').append(std::to_string(k)), 1, 0));
  Base(rs);
  BaseDatos base("");
  int n = 0;
  TrabajoPartido trabajo;
  EXPECT_FALLO(RecogerRegistrosItem(base, trabajo, {0, 1, 1, 9, 0, 0, 0}, n), 203,
               "257 registros");
  rs.pop_back();
  Base(rs);
  BaseDatos otra("");
  EXPECT_FALSE(RecogerRegistrosItem(otra, trabajo, {0, 1, 1, 9, 0, 0, 0}, n));
  EXPECT_EQ(n, 255);
}

}  // namespace
}  // namespace talvero
