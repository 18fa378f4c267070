// The 6-byte real of every binary file: biased exponent, 39 fraction bits, sign.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace talvero {

using Real6 = std::array<std::uint8_t, 6>;

// Rounds to 39 fraction bits, halves away from zero; below 2^-128 gives 0;
// an exponent above 255 ends the run with error 205.
Real6 CodificarReal6(long double x);
long double DecodificarReal6(const std::uint8_t* b);
inline long double DecodificarReal6(const Real6& r) { return DecodificarReal6(r.data()); }
// The same value written into x by its bits, with the integer unit only (for
// a value that goes straight to memory, not through the x87 registers).
inline void DecodificarReal6En(const std::uint8_t* b, long double& x) {
  std::uint64_t m = 0;
  std::uint16_t se = 0;
  if (b[0] != 0) {
    const std::uint64_t frac = std::uint64_t{b[1]} | std::uint64_t{b[2]} << 8 |
                               std::uint64_t{b[3]} << 16 | std::uint64_t{b[4]} << 24 |
                               std::uint64_t{static_cast<std::uint8_t>(b[5] & 0x7F)} << 32;
    m = std::uint64_t{1} << 63 | frac << 24;
    se = static_cast<std::uint16_t>((b[0] - 129 + 16383) | (b[5] & 0x80) << 8);
  }
  std::memcpy(&x, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &se, 2);
}

// The value x takes when stored as a Real6. Inline, with the integer unit
// (it is called at nearly every step of every index): the extended value's
// 64-bit significand rounded to its top 40 bits, halves away from zero; a
// carry out of it gives the next power of two. Beyond the range of Real6 (or
// for a value that is not normal), by encoding.
long double R6PorCodificacion(long double x);
inline long double R6(long double x) {
  static_assert(std::numeric_limits<long double>::digits == 64);
  std::uint64_t m;
  std::uint16_t se;
  std::memcpy(&m, &x, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, 2);
  // 2^-128 <= |x| < 2^126: a biased exponent of 16383 - 128 .. 16383 + 125.
  if (static_cast<unsigned>((se & 0x7FFF) - (16383 - 128)) >= 254u || !(m >> 63)) {
    if ((se & 0x7FFF) == 0 && m == 0) return 0.0L;  // either zero is stored as +0
    return R6PorCodificacion(x);
  }
  const std::uint64_t q = m + (std::uint64_t{1} << 23);
  if (q < m) {
    m = std::uint64_t{1} << 63;
    ++se;
  } else {
    m = q & ~std::uint64_t{0xFFFFFF};
  }
  long double r = 0;
  std::memcpy(&r, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&r) + 8, &se, 2);
  return r;
}

}  // namespace talvero
