#include "comun/numeros.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "comun/real6.h"
#include "comun/texto.h"

namespace talvero {

std::string FormatoFijo(long double x, int decimales) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*Lf", decimales, x);
  return buf;
}

namespace {

// Beyond FormatoBits: a Real6 has 40 significant bits and 10^7 needs 24, so
// v * 10^d is exact in the 64-bit significand for d <= 7; halves are rounded
// away from zero on that exact value.
const long double kPotencias[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};

// The digits from the right, ending at `fin`: d decimals, the point, at least
// one whole digit, the sign. Their start. Two digits at a step.
char* CifrasFijas(unsigned long long a, int d, bool negativo, char* fin) {
  static constexpr char kPares[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* p = fin;
  auto par = [&](unsigned long long n) {
    p -= 2;
    std::memcpy(p, kPares + 2 * n, 2);
  };
  int i = 0;
  for (; i + 2 <= d; i += 2, a /= 100) par(a % 100);
  if (i < d) {
    *--p = static_cast<char>('0' + a % 10);
    a /= 10;
  }
  if (d > 0) *--p = '.';
  for (; a >= 100; a /= 100) par(a % 100);
  if (a >= 10)
    par(a);
  else
    *--p = static_cast<char>('0' + a);
  if (negativo) *--p = '-';
  return p;
}

constexpr int kCifrasMax = 32;

// FormatoReal in the kCifrasMax bytes before `fin` for a zero and for
// 2^-120 <= |x| < 2^62, in integer arithmetic on the bits of x: its 64-bit
// significand rounded to the 40 bits of a Real6 (halves away from zero, as
// R6), times 10^d (exact in 64 bits), rounded to a whole number (halves away
// from zero). The start of the digits; null for any other x, for decimals
// other than 0 to 7 and for a scaled value of 9e18 or more.
char* FormatoBits(long double x, int decimales, char* fin) {
  static constexpr std::uint64_t kPotencias10[] = {1, 10, 100, 1000, 10000, 100000, 1000000,
                                                   10000000};
  constexpr std::uint64_t kTope = 9000000000000000000u;
  std::uint64_t m;
  std::uint16_t signo_exp;
  std::memcpy(&m, &x, 8);
  std::memcpy(&signo_exp, reinterpret_cast<const char*>(&x) + 8, 2);
  if (m == 0 && (signo_exp & 0x7FFF) == 0) {  // a zero is stored as +0
    *--fin = '0';
    return fin;
  }
  int e = (signo_exp & 0x7FFF) - 16383;  // |x| = m * 2^(e - 63)
  if (e < -120 || e > 61 || !(m >> 63)) return nullptr;
  std::uint64_t q = (m >> 24) + ((m >> 23) & 1);
  if (q >> 40) {
    q >>= 1;
    ++e;
  }
  const int s = 39 - e;  // the stored value is q / 2^s, q of 40 bits
  const bool entero = s <= 0 || (s < 40 && (q & ((std::uint64_t{1} << s) - 1)) == 0);
  const int d = entero ? 0 : decimales;
  if (d < 0 || d > 7) return nullptr;
  const std::uint64_t escalado = q * kPotencias10[d];  // below 2^64
  std::uint64_t r;
  if (s <= 0) {
    r = escalado << -s;  // below 2^63
    if (r >= kTope) return nullptr;
  } else if (s < 64) {
    if ((escalado >> s) >= kTope) return nullptr;
    r = (escalado >> s) + ((escalado >> (s - 1)) & 1);
  } else {
    r = s == 64 ? escalado >> 63 : 0;
  }
  return CifrasFijas(r, d, signo_exp >> 15, fin);
}

}  // namespace

std::string FormatoReal(long double x, int decimales) {
  char buf[kCifrasMax];
  if (char* p = FormatoBits(x, decimales, buf + sizeof buf))
    return std::string(p, buf + sizeof buf);
  long double v = R6(x);
  bool entero = v - std::trunc(v) == 0;
  int d = entero ? 0 : decimales;
  long double escalado = v * (d >= 0 && d <= 7 ? kPotencias[d] : std::pow(10.0L, d));
  if (d > 7 || std::fabs(escalado) >= 9e18L) return FormatoFijo(v, d);
  long long r = std::llround(escalado);
  char* p = CifrasFijas(static_cast<unsigned long long>(r < 0 ? -r : r), d, v < 0,
                         buf + sizeof buf);
  return std::string(p, buf + sizeof buf);
}

void EscribirReal(Salida& f, long double x, int ancho, int decimales, Sigue sigue) {
  char buf[kCifrasMax];
  if (char* p = FormatoBits(x, decimales, buf + sizeof buf))
    f.Texto(std::string_view(p, static_cast<std::size_t>(buf + sizeof buf - p)), ancho);
  else
    f.Texto(FormatoReal(x, decimales), ancho);
  if (sigue == Sigue::kFinLinea)
    f.FinLinea();
  else if (sigue == Sigue::kTab)
    f.Tab();
}

std::uint8_t TipoDistrito(std::uint16_t m) {
  if (m < 2) return 1;
  if (m < 6) return 2;
  if (m < 9) return 3;
  if (m < 31) return 4;
  return 5;
}

long long RedondearPar(long double x) { return std::llrint(x); }

// Beyond the range of a long long the nearest end of the range (a conversion
// there would be undefined).
long long Truncar(long double x) {
  const long double t = std::trunc(x);
  if (!(t > -0x1p63L)) return t < 0 ? std::numeric_limits<long long>::min() : 0;
  if (!(t < 0x1p63L)) return std::numeric_limits<long long>::max();
  return static_cast<long long>(t);
}

}  // namespace talvero
