#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "apoyo/directorio.h"
#include "plataforma/numeros.h"
#include "plataforma/real6.h"
#include "plataforma/texto.h"

using namespace talvero;

namespace {
class Cadena : public Salida {
 public:
  std::string s;
  void Poner(std::string_view t) override { s += t; }
  void FinLinea() override { s += "\r\n"; }
};

std::string Escrito(long double x, int ancho, int dec, Sigue sigue = Sigue::kNada) {
  Cadena c;
  EscribirReal(c, x, ancho, dec, sigue);
  return c.s;
}
}  // namespace

TEST(EscribirReal, Casos) {
  EXPECT_EQ(Escrito(20.0L, 10, 3), "        20");
  EXPECT_EQ(Escrito(13.3333L, 10, 3), "    13.333");
  EXPECT_EQ(Escrito(-2.5L, 2, 2), "-2.50");
  EXPECT_EQ(Escrito(0, 2, 3), " 0");
  EXPECT_EQ(Escrito(-3, 0, 3), "-3");
  EXPECT_EQ(Escrito(3.0000004L, 0, 3), "3.000");
  EXPECT_EQ(Escrito(0.5L, 7, 2, Sigue::kTab), "   0.50\t");
  EXPECT_EQ(Escrito(1, 3, 2, Sigue::kFinLinea), "  1\r\n");
  EXPECT_EQ(Escrito(1234.6L, 13, 0), "         1235");
  // Exact halves go away from zero.
  EXPECT_EQ(Escrito(-0.125L, 0, 2), "-0.13");
  EXPECT_EQ(Escrito(0.125L, 0, 2), "0.13");
  EXPECT_EQ(Escrito(1234.5L, 0, 0), "1235");
  EXPECT_EQ(Escrito(-0.0004L, 0, 3), "-0.000");
  EXPECT_EQ(Escrito(0.05L, 0, 3), "0.050");
  EXPECT_EQ(Escrito(123.456L, 5, 3), "123.456");
}

TEST(EscribirReal, SeRedondeaAntesAReal6) {
  // 100 x (the Real6 nearest 0.1) comes back to exactly 10; 0.6 does not.
  EXPECT_EQ(Escrito(100.0L * R6(0.1L), 0, 3), "10");
  EXPECT_EQ(Escrito(100.0L * R6(0.6L), 0, 3), "60.000");
}

// FormatoReal as first written: llround on the scaled value, snprintf
// beyond 9e18.
std::string FormatoRealReferencia(long double x, int decimales) {
  long double v = R6(x);
  int d = v - std::trunc(v) == 0 ? 0 : decimales;
  static const long double kPotencias[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};
  long double escalado = v * (d >= 0 && d <= 7 ? kPotencias[d] : std::pow(10.0L, d));
  char buf[400];
  if (d > 7 || std::fabs(escalado) >= 9e18L) {
    std::snprintf(buf, sizeof buf, "%.*Lf", d, v);
    return buf;
  }
  long long r = std::llround(escalado);
  unsigned long long a = static_cast<unsigned long long>(r < 0 ? -r : r);
  char* p = buf + sizeof buf;
  for (int i = 0; i < d; ++i, a /= 10) *--p = static_cast<char>('0' + a % 10);
  if (d > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + a % 10);
    a /= 10;
  } while (a > 0);
  if (v < 0) *--p = '-';
  return std::string(p, buf + sizeof buf);
}

using Reales = EnDirectorio;

TEST_F(Reales, FormatoComoLaReferencia) {
  std::vector<long double> valores = {0.0L, -0.0L, 0.5L, -0.5L, 0.125L, -0.125L, 2.5L,
                                      1e-9L, -1e-9L, 0.0005L, 0.00049999L, 9e18L, -9e18L,
                                      8.999999e18L, 0x1p62L, 0x1p63L, 1e30L, -1e30L, 1e15L + 0.5L,
                                      0x1p-120L, -0x1p-121L, 0x1p-128L, -0x1p-129L, 0x1.fffffffffp61L,
                                      123456789.123456789L};
  // Real6 values of every size: 40 random significant bits, some ending in
  // zeros (exact halves once scaled), both signs.
  std::mt19937_64 azar(13);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t m = (azar() >> 24) | (std::uint64_t{1} << 39);
    m &= ~((std::uint64_t{1} << (azar() % 40)) - 1);
    const int e = static_cast<int>(azar() % 110) - 60;
    const long double v = std::ldexp(static_cast<long double>(m), e - 39);
    valores.push_back(azar() % 2 ? v : -v);
  }
  // Values between Real6 values, rounded to one first: 64 random bits, halves
  // between two Real6 values (bit 23 alone below the 40 kept) and carries into
  // the next power of two (all ones), of every size, tiny ones too.
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t m = azar() | (std::uint64_t{1} << 63);
    if (i % 4 == 1) m = (m & ~((std::uint64_t{1} << 24) - 1)) | (std::uint64_t{1} << 23);
    if (i % 4 == 2) m |= (std::uint64_t{1} << 24) - 1;
    if (i % 16 == 3) m = ~std::uint64_t{0};
    const int e = static_cast<int>(azar() % 200) - 135;
    const long double v = std::ldexp(static_cast<long double>(m), e - 63);
    valores.push_back(azar() % 2 ? v : -v);
  }
  // Into a text file too, whose buffer takes the digits straight.
  SalidaTexto f;
  f.Crear("reales.txt");
  std::string todo;
  const int anchos[] = {0, 2, 10, 14, 31, 32, 33, 40};
  int k = 0;
  for (long double v : valores)
    for (int d : {-1, 0, 1, 2, 3, 5, 7, 8}) {
      const std::string esperado = FormatoRealReferencia(v, d);
      ASSERT_EQ(FormatoReal(v, d), esperado) << static_cast<double>(v) << " " << d;
      ASSERT_EQ(Escrito(v, 12, d), Ancho(esperado, 12)) << static_cast<double>(v) << " " << d;
      const int ancho = anchos[(k + k / 8) % 8];  // every width with every d
      ++k;
      EscribirReal(f, v, ancho, d, k % 3 == 0 ? Sigue::kTab : Sigue::kNada);
      todo += Ancho(esperado, ancho);
      if (k % 3 == 0) todo += '\t';
    }
  f.Cerrar();
  EXPECT_TRUE(Bytes("reales.txt") == todo);
}

TEST(Truncar, HaciaCeroYFueraDeRango) {
  EXPECT_EQ(Truncar(2.9L), 2);
  EXPECT_EQ(Truncar(-2.9L), -2);
  // A seat sum far beyond any integer gives the end of the range, not an
  // undefined conversion.
  EXPECT_EQ(Truncar(1e30L), std::numeric_limits<long long>::max());
  EXPECT_EQ(Truncar(-1e30L), std::numeric_limits<long long>::min());
}
