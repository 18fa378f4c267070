// The 6-byte real of every binary file: biased exponent, 39 fraction bits, sign.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace talvero {

using Real6 = std::array<std::uint8_t, 6>;

// An x86 extended value: the 64-bit significand (leading bit explicit) and
// the sign with the 15-bit exponent (bias 16383).
struct Extendido {
  std::uint64_t m;
  std::uint16_t se;
};
static_assert(std::numeric_limits<long double>::digits == 64);

inline Extendido Partes(const long double& x) {
  Extendido e;
  std::memcpy(&e.m, &x, 8);
  std::memcpy(&e.se, reinterpret_cast<const char*>(&x) + 8, 2);
  return e;
}

inline long double Unir(Extendido e) {
  long double x = 0;
  std::memcpy(&x, &e.m, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &e.se, 2);
  return x;
}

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

// The value x takes when stored as a Real6. Inline, in the x87 registers (it
// is called at nearly every step of every index, and the bits of a value just
// computed are only read through memory, at a stall each time): x rounded to
// 40 and to 41 significant bits, to nearest, by Veltkamp's split (a * (2^s +
// 1) - (that - a)); a value of 41 bits that is no 40-bit value lies halfway
// between two, and takes the one away from zero. Either zero gives +0; beyond
// the range of Real6, by encoding.
long double R6PorCodificacion(long double x);
inline long double R6(long double x) {
  const long double a = x < 0 ? -x : x;
  if (!(a >= 0x1p-128L) || !(a < 0x1p126L)) return x == 0 ? 0.0L : R6PorCodificacion(x);
  const long double c40 = a * 16777217.0L, h40 = c40 - (c40 - a);
  const long double c41 = a * 8388609.0L, h41 = c41 - (c41 - a);
  const long double r = h41 == a && h40 < a ? a + (a - h40) : h40;
  return x < 0 ? -r : r;
}

// Whether the bits are those of a Real6 value: a zero of either sign, or a
// normal value whose 24 low significand bits are zero.
inline bool EsReal6(const Extendido& e) {
  const unsigned ex = e.se & 0x7FFF;
  return (ex == 0 && e.m == 0) || (ex != 0 && ex != 0x7FFF && (e.m >> 63) && !(e.m & 0xFFFFFF));
}

}  // namespace talvero
