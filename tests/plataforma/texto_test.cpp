// Typed text and code page 437: the first character that has no CP437 form.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "plataforma/texto.h"

namespace {

TEST(FueraDeCp437, PrimerCaracterSinForma) {
  const struct {
    const char* tecleado;
    const char* fuera;
  } casos[] = {
      {"ELECCION", ""},
      {"elección año", ""},         // ó and ñ exist in CP437
      {"ELECCIÓN", "Ó"},            // Ó does not
      {"a?b", ""},                  // a typed '?' is a character of its own
      {"€Ł", "€"},                  // the first of several
      {"ELECCI\xD3N", "\xD3"},      // a Latin-1 byte, no UTF-8
  };
  for (const auto& c : casos) EXPECT_EQ(talvero::FueraDeCp437(c.tecleado), c.fuera) << c.tecleado;
  EXPECT_EQ(talvero::Cp437("ELECCIÓN"), "ELECCI?N");
}

}  // namespace

namespace {

// Integers as std::to_string writes them, in and beyond their width.
TEST(Entero, ComoToString) {
  const long long casos[] = {0, 1, -1, 9, 10, -10, 99, 100, 12345, -98765, 999999999999,
                             std::numeric_limits<long long>::max(),
                             std::numeric_limits<long long>::min(),
                             std::numeric_limits<long long>::min() + 1};
  for (long long n : casos) {
    EXPECT_EQ(std::string_view(talvero::Cifras(n)), std::to_string(n));
    for (int ancho : {0, 1, 3, 25}) {
      std::string esperado = std::to_string(n);
      if (static_cast<int>(esperado.size()) < ancho) esperado.insert(0, ancho - esperado.size(), ' ');
      EXPECT_EQ(talvero::Entero(n, ancho), esperado) << n << " " << ancho;
    }
  }
}

}  // namespace
