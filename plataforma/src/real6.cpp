#include "plataforma/real6.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "plataforma/errores.h"

namespace talvero {


Real6 CodificarReal6(long double x) {
  Real6 r{};
  if (std::isnan(x) || std::isinf(x)) ErrorEjecucion(kDesbordamiento);
  if (std::fabs(x) < 0x1p-128L) return r;
  // |x| = 1.f * 2^exp: the top 40 bits of the significand (leading bit
  // included), halves away from zero; a carry out makes it 2^(exp + 1).
  const Extendido e = Partes(x);
  int exp = (e.se & 0x7FFF) - 16383;
  std::uint64_t q = (e.m >> 24) + ((e.m >> 23) & 1);
  if (q >> 40) {
    q >>= 1;
    ++exp;
  }
  const std::uint64_t frac = q & ((std::uint64_t{1} << 39) - 1);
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
  // (1 + frac / 2^39) * 2^(b[0] - 129), exactly
  Extendido e{(std::uint64_t{1} << 63) | (frac << 24),
              static_cast<std::uint16_t>(b[0] - 129 + 16383)};
  if (b[5] & 0x80) e.se |= 0x8000;
  return Unir(e);
}

long double R6PorCodificacion(long double x) { return DecodificarReal6(CodificarReal6(x)); }

}  // namespace talvero
