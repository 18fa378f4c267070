#include "comun/real6.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "comun/errores.h"

namespace talvero {

Real6 CodificarReal6(long double x) {
  Real6 r{};
  if (std::isnan(x) || std::isinf(x)) ErrorEjecucion(kDesbordamiento);
  long double a = std::fabs(x);
  if (a < std::ldexp(1.0L, -128)) return r;
  int e;
  long double m = std::frexp(a, &e);  // a = m * 2^e, 0.5 <= m < 1
  int exp = e - 1;                    // a = (2m) * 2^exp
  long double escalado = std::ldexp(2 * m - 1, 39);
  long double fr = std::floor(escalado);
  if (escalado - fr >= 0.5L) fr += 1;
  auto frac = static_cast<std::uint64_t>(fr);
  if (frac == (std::uint64_t{1} << 39)) {
    frac = 0;
    ++exp;
  }
  int sesgado = exp + 129;
  if (sesgado > 255) ErrorEjecucion(kDesbordamiento);
  r[0] = static_cast<std::uint8_t>(sesgado);
  for (int i = 0; i < 4; ++i) r[1 + i] = static_cast<std::uint8_t>(frac >> (8 * i));
  r[5] = static_cast<std::uint8_t>((frac >> 32) & 0x7F);
  if (x < 0) r[5] |= 0x80;
  return r;
}

long double DecodificarReal6(const std::uint8_t* b) {
  if (b[0] == 0) return 0.0L;
  std::uint64_t frac = 0;
  for (int i = 0; i < 4; ++i) frac |= std::uint64_t{b[1 + i]} << (8 * i);
  frac |= std::uint64_t{static_cast<std::uint8_t>(b[5] & 0x7F)} << 32;
  long double v = std::ldexp(1.0L + std::ldexp(static_cast<long double>(frac), -39), b[0] - 129);
  return (b[5] & 0x80) ? -v : v;
}

long double R6(long double x) {
  // Fast path, same result as encoding and decoding: an x86 extended value
  // has a 64-bit significand with its leading bit explicit; keep its top 40
  // bits, halves away from zero.
  static_assert(std::numeric_limits<long double>::digits == 64);
  const long double a = std::fabs(x);
  if (!(a >= std::ldexp(1.0L, -128)) || !(a < std::ldexp(1.0L, 126))) {
    Real6 r = CodificarReal6(x);
    return DecodificarReal6(r);
  }
  std::uint64_t m;
  std::uint16_t se;
  std::memcpy(&m, &x, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, 2);
  const std::uint64_t mitad = std::uint64_t{1} << 23;
  std::uint64_t r = (m >> 24) + ((m & ((mitad << 1) - 1)) >= mitad ? 1 : 0);
  if (r >> 40) {  // carry out of the significand
    r >>= 1;
    ++se;
  }
  m = r << 24;
  std::memcpy(&x, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &se, 2);
  return x;
}

}  // namespace talvero
