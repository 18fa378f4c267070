#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "apoyo/directorio.h"
#include "apoyo/fallo.h"
#include "formatos/indice_siglas.h"
#include "formatos/niveles.h"
#include "formatos/registros.h"
#include "formatos/siglas.h"

using namespace talvero;

namespace {

std::vector<std::string> Ordenadas(const std::vector<std::string>& entrada) {
  TablaSiglas t;
  for (const auto& s : entrada) t.Anadir(s, 0);
  OrdenarSiglas(t);
  std::vector<std::string> r;
  for (const auto& e : t.entradas) r.push_back(e.sigla);
  return r;
}

}  // namespace

TEST(OrdenSiglas, Comparacion) {
  EXPECT_LT(CompararSiglas("AA", "AB"), 0);
  EXPECT_GT(CompararSiglas("XZ", "AB"), 0);
  EXPECT_EQ(CompararSiglas("AB", "ABC"), 0);  // a prefix counts as equal
  EXPECT_EQ(CompararSiglas("ABC", "AB"), 0);
  EXPECT_EQ(CompararSiglas("", "A"), 0);
  EXPECT_LT(CompararSiglas("AB", "ab"), 0);   // by byte value
  EXPECT_LT(CompararSiglas("Z", "\x80"), 0);  // bytes above 127 come last
}

TEST(OrdenSiglas, BurbujaEstable) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Ordenadas({"XZ", "AB", "ABC", "AA"}), (V{"AA", "AB", "ABC", "XZ"}));
  EXPECT_EQ(Ordenadas({"ABC", "AB"}), (V{"ABC", "AB"}));
  EXPECT_EQ(Ordenadas({"B", "ABC", "AB", "A"}), (V{"ABC", "AB", "A", "B"}));
  EXPECT_EQ(Ordenadas({"Q"}), (V{"Q"}));
  EXPECT_EQ(Ordenadas({}), (V{}));
}

TEST(OrdenSiglas, DuplicadoConservaSuOrden) {
  TablaSiglas t;
  t.Anadir("B", 1);
  t.Anadir("A", 0);
  t.Anadir("B", 0);
  OrdenarSiglas(t);
  ASSERT_EQ(t.Cuenta(), 3);
  EXPECT_EQ(t.Buscar("B"), 1);
  EXPECT_EQ(t.entradas[1].marca, 1);  // the first B stays ahead of the second
  EXPECT_EQ(t.Buscar("C"), -1);
}

TEST(TablaSiglas, LlenaEn221) {
  TablaSiglas t;
  for (int i = 0; i < kMaxSiglas; ++i) ASSERT_TRUE(t.Anadir(std::to_string(1000 + i), 0));
  EXPECT_FALSE(t.Anadir("OTRA", 0));
  EXPECT_EQ(t.Cuenta(), 221);
}

TEST(TablaSiglas, MarcaPane) {
  struct Caso {
    const char* dos;
    int marca;
  };
  for (Caso c : {Caso{"NO", 0}, Caso{"no", 0}, Caso{"nO", 0}, Caso{"N", 1}, Caso{"", 1},
                 Caso{"PA", 1}, Caso{"NA", 1}, Caso{"ON", 1}})
    EXPECT_EQ(MarcaPane(c.dos), c.marca) << c.dos;
}

TEST_F(EnDirectorio, SiglasTxtIdaYVuelta) {
  TablaSiglas t;
  t.Anadir("AA", 1);
  t.Anadir("B C", 0);  // written as it stands; read back without blanks
  EscribirSiglas("siglas.txt", t);
  EXPECT_EQ(Bytes("siglas.txt"), "2\r\nAA\r\nPANE\r\n\r\nB C\r\nNO-PANE\r\n\r\n");
  TablaSiglas u;
  std::string error;
  ASSERT_TRUE(LeerSiglas("siglas.txt", u, error));
  EXPECT_EQ(error, "");
  ASSERT_EQ(u.Cuenta(), 2);
  EXPECT_EQ(u.entradas[0].sigla, "AA");
  EXPECT_EQ(u.entradas[0].marca, 1);
  EXPECT_EQ(u.entradas[1].sigla, "BC");
  EXPECT_EQ(u.entradas[1].marca, 0);
}

TEST_F(EnDirectorio, SiglasTxtPorPosicion) {
  // The rest of line 1 is ignored; mark lines give NO-PANE only for NO.
  Poner("siglas.txt", "4 siglas\r\n A \r\nN O\r\n\r\nB\r\n\r\n\r\nC\r\nno-pane\r\n\r\nD\r\nPANE");
  TablaSiglas t;
  std::string error;
  ASSERT_TRUE(LeerSiglas("siglas.txt", t, error));
  ASSERT_EQ(t.Cuenta(), 4);
  EXPECT_EQ(t.entradas[0].sigla, "A");
  EXPECT_EQ(t.entradas[0].marca, 0);
  EXPECT_EQ(t.entradas[1].marca, 1);  // empty mark line
  EXPECT_EQ(t.entradas[2].marca, 0);
  EXPECT_EQ(t.entradas[3].marca, 1);  // last line without its end
}

TEST_F(EnDirectorio, SiglasTxtCuentaNoValida) {
  TablaSiglas t;
  std::string error;
  EXPECT_FALSE(LeerSiglas("siglas.txt", t, error));  // missing
  for (const char* n : {"0", "222", "-1"}) {
    Poner("siglas.txt", std::string(n) + "\r\nA\r\nPANE\r\n\r\n");
    ASSERT_TRUE(LeerSiglas("siglas.txt", t, error));
    EXPECT_NE(error, "") << n;
    EXPECT_EQ(t.Cuenta(), 0);
  }
  Poner("siglas.txt", "x\r\n");
  EXPECT_FALLO(LeerSiglas("siglas.txt", t, error), 106, "");
  Poner("siglas.txt", "2\r\nA\r\nPANE\r\n\r\nB");  // the second block has no mark line
  EXPECT_FALLO(LeerSiglas("siglas.txt", t, error), 100, "");
}

TEST_F(EnDirectorio, IndiceNiveles) {
  IndiceNiveles x;
  x.primero = 0;
  x.ultimo = 2;
  x.codigos[0] = {1};
  x.codigos[1] = {1, 2, 99};
  x.codigos[2] = {1, 2, 3, 99};
  EscribirIndiceNiveles("cgNivelo.aux", x);
  EXPECT_EQ(Bytes("cgNivelo.aux"),
            std::string("\x02\x00\x01\x01\x03\x01\x02\x63\x04\x01\x02\x03\x63\x00\x00", 15));
  EXPECT_EQ(x.Total(1), 99);
  EXPECT_EQ(x.Menor(2), 1);
}

// The acronym index gives what a map gives: short and long acronyms, the
// empty one, ones with a zero byte or differing in their last byte or in
// length only, past several growths of the table.
TEST(IndiceSiglas, IgualQueUnMapa) {
  std::vector<std::string> siglas = {"", "A", std::string("A\0", 2), "AB", "ABCDEFGHIJKLMNO",
                                     "ABCDEFGHIJKLMNP", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ"};
  for (int i = 0; i < 3000; ++i) siglas.push_back(std::to_string(i * 7919 % 100003) + "P");
  IndiceSiglas indice;
  std::map<std::string, int> mapa;
  for (std::size_t k = 0; k < 2 * siglas.size(); ++k) {
    const std::string& s = siglas[k * 31 % siglas.size()];
    const int nuevo = static_cast<int>(k);
    const auto [numero, puesto] = indice.Poner(s, nuevo);
    const auto [m, insertado] = mapa.try_emplace(s, nuevo);
    ASSERT_EQ(puesto, insertado) << k;
    ASSERT_EQ(numero, m->second) << k;
  }
  for (const auto& s : siglas) {
    ASSERT_NE(indice.Buscar(s), nullptr) << s;
    EXPECT_EQ(*indice.Buscar(s), mapa.at(s)) << s;
  }
  EXPECT_EQ(indice.Buscar("NINGUNA"), nullptr);
  EXPECT_EQ(indice.Buscar("NINGUNA-DE-MAS-DE-15"), nullptr);
}

// A record's 16 bytes are their own key: the form CodificarSigla writes is
// the acronym's, the same acronym with other bytes behind it is another.
TEST(IndiceSiglas, FormasDeRegistro) {
  IndiceSiglas indice;
  std::uint8_t forma[16];
  CodificarSigla("PSOE", forma);
  EXPECT_EQ(indice.BuscarForma(forma), nullptr);
  EXPECT_EQ(indice.Poner("PSOE", 4), std::pair(4, true));
  ASSERT_NE(indice.BuscarForma(forma), nullptr);
  EXPECT_EQ(*indice.BuscarForma(forma), 4);
  forma[15] = 'X';
  EXPECT_EQ(indice.BuscarForma(forma), nullptr);
  EXPECT_EQ(indice.PonerForma(forma, 9), std::pair(9, true));
  EXPECT_EQ(indice.PonerForma(forma, 10), std::pair(9, false));
  EXPECT_EQ(*indice.Buscar("PSOE"), 4);
}
