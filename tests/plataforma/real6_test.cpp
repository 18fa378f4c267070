#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "apoyo/fallo.h"
#include "plataforma/real6.h"

using namespace talvero;

TEST(Real6, EjemplosDelFormato) {
  EXPECT_EQ(CodificarReal6(100.0L), (Real6{0x87, 0, 0, 0, 0, 0x48}));
  EXPECT_EQ(CodificarReal6(0.25L), (Real6{0x7F, 0, 0, 0, 0, 0}));
  EXPECT_EQ(CodificarReal6(-1.0L), (Real6{0x81, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(CodificarReal6(0.0L), (Real6{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DecodificarReal6(Real6{0x87, 0, 0, 0, 0, 0x48}), 100.0L);
  EXPECT_EQ(DecodificarReal6(Real6{0, 1, 2, 3, 4, 5}), 0.0L);  // e = 0 is zero
}

TEST(Real6, RedondeoDelBit39) {
  const long double ulp = std::ldexp(1.0L, -39);
  // Just below half an ulp is dropped; exactly half rounds away from zero.
  EXPECT_EQ(R6(1.0L + ulp * 0.499L), 1.0L);
  EXPECT_EQ(R6(1.0L + ulp * 0.5L), 1.0L + ulp);
  EXPECT_EQ(R6(-(1.0L + ulp * 0.5L)), -(1.0L + ulp));
  // All fraction bits set plus half an ulp carries into the exponent.
  long double casi2 = 2.0L - ulp + ulp * 0.5L;
  EXPECT_EQ(CodificarReal6(casi2), (Real6{0x82, 0, 0, 0, 0, 0}));
  EXPECT_EQ(R6(casi2), 2.0L);
}

TEST(Real6, LimitesDelRango) {
  EXPECT_EQ(R6(std::ldexp(1.0L, -129)), 0.0L);
  EXPECT_EQ(CodificarReal6(std::ldexp(1.0L, -128))[0], 1);
  EXPECT_EQ(CodificarReal6(std::ldexp(1.5L, 126))[0], 255);
}

TEST(Real6DeathTest, DesbordamientoEsError205) {
  EXPECT_FALLO(CodificarReal6(std::ldexp(1.0L, 127)), 205, "205");
  EXPECT_FALLO(CodificarReal6(-1e39L), 205, "desbordamiento");
}

TEST(Real6, RedondearIgualQueCodificarYDecodificar) {
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> e(-140, 125);
  for (int i = 0; i < 200000; ++i) {
    long double x = std::ldexp(1.0L + static_cast<long double>(g() >> 11) / 9007199254740992.0L,
                               static_cast<int>(e(g)));
    if (i % 3 == 0) x = -x;
    if (i % 5 == 0) x = std::ldexp(std::floor(std::ldexp(x, 30)) + 0.5L, -30);  // halves
    const long double a = R6(x), b = DecodificarReal6(CodificarReal6(x));
    ASSERT_TRUE(a == b) << static_cast<double>(x);
  }
  for (long double x : {0.0L, 0.1L, 1.0L / 3, 100.0L, std::ldexp(1.0L, -128),
                        std::nextafter(std::ldexp(1.0L, -128), 0.0L), std::ldexp(1.0L, 125)})
    EXPECT_TRUE(R6(x) == DecodificarReal6(CodificarReal6(x)));
  for (long double cero : {0.0L, -0.0L}) {  // both stored as +0, bit for bit
    const long double a = R6(cero), b = DecodificarReal6(CodificarReal6(cero));
    EXPECT_EQ(std::memcmp(&a, &b, 10), 0);
  }
}

// Values built bit by bit: every 64-bit significand with its 24 bits below
// the Real6's cut at a halfway point, just beside one, or all set (a carry
// into the exponent), over the whole range and both signs.
TEST(Real6, RedondeoIgualQueCodificarEnLosBitsDelExtendido) {
  const std::uint64_t bajos[] = {0, 1, 0x7FFFFF, 0x800000, 0x800001, 0xFFFFFF};
  std::mt19937_64 g(3);
  for (int i = 0; i < 300000; ++i) {
    std::uint64_t m = (g() | (std::uint64_t{1} << 63)) & ~std::uint64_t{0xFFFFFF};
    if (i % 7 == 0) m |= 0xFFFFFFFFFF000000;  // all 40 kept bits set
    m |= bajos[i % 6];
    std::uint16_t se = static_cast<std::uint16_t>(16383 - 131 + (i / 6) % 259);  // 2^-131 .. 2^127
    if (i % 2) se |= 0x8000;
    long double x = 0;
    std::memcpy(&x, &m, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &se, 2);
    long double a = 0, b = 0;
    bool fa = false, fb = false;
    try { a = R6(x); } catch (const Fallo&) { fa = true; }
    try { b = DecodificarReal6(CodificarReal6(x)); } catch (const Fallo&) { fb = true; }
    ASSERT_EQ(fa, fb) << i;
    ASSERT_EQ(std::memcmp(&a, &b, 10), 0) << i;
  }
}

// Decoding into memory gives the bits of DecodificarReal6, for every exponent
// byte (0 among them), both signs and random fractions.
TEST(Real6, DecodificarEnMemoriaComoDecodificar) {
  std::mt19937_64 g(5);
  for (int i = 0; i < 100000; ++i) {
    std::uint8_t b[6];
    const std::uint64_t bits = g();
    for (int k = 0; k < 6; ++k) b[k] = static_cast<std::uint8_t>(bits >> (8 * k));
    b[0] = static_cast<std::uint8_t>(i % 256);
    const long double a = DecodificarReal6(b);
    long double x = 1;
    DecodificarReal6En(b, x);
    ASSERT_EQ(std::memcmp(&a, &x, 10), 0) << i;
  }
}
