#include "plataforma/numeros.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "plataforma/real6.h"
#include "plataforma/texto.h"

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

constexpr std::uint64_t kPotencias10[] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u,
    1000000000u, 10000000000u, 100000000000u, 1000000000000u, 10000000000000u,
    100000000000000u, 1000000000000000u, 10000000000000000u, 100000000000000000u,
    1000000000000000000u, 10000000000000000000u};

// A number as FormatoReal writes it: the whole number r of its digits, d
// decimals and its sign.
struct Cifrado {
  std::uint64_t r;
  int d;
  bool negativo;
  int Largo() const {  // of its text; r is below 9e18
    int n = 1;
    while (r >= kPotencias10[n]) ++n;
    if (n < d + 1) n = d + 1;
    return n + (d > 0) + negativo;
  }
};

// FormatoReal for a zero and for 2^-120 <= |x| < 2^62, in integer arithmetic
// on the bits of x: its 64-bit significand rounded to the 40 bits of a Real6
// (halves away from zero, as R6), times 10^d (exact in 64 bits), rounded to
// a whole number (halves away from zero). False for any other x, for decimals
// other than 0 to 7 and for a scaled value of 9e18 or more.
bool Cifrar(long double x, int decimales, Cifrado& c) {
  constexpr std::uint64_t kTope = 9000000000000000000u;
  const auto [m, signo_exp] = Partes(x);
  if (m == 0 && (signo_exp & 0x7FFF) == 0) {  // a zero is stored as +0
    c = {0, 0, false};
    return true;
  }
  int e = (signo_exp & 0x7FFF) - 16383;  // |x| = m * 2^(e - 63)
  if (e < -120 || e > 61 || !(m >> 63)) return false;
  std::uint64_t q = (m >> 24) + ((m >> 23) & 1);
  if (q >> 40) {
    q >>= 1;
    ++e;
  }
  const int s = 39 - e;  // the stored value is q / 2^s, q of 40 bits
  const bool entero = s <= 0 || (s < 40 && (q & ((std::uint64_t{1} << s) - 1)) == 0);
  c.d = entero ? 0 : decimales;
  c.negativo = signo_exp >> 15;
  if (c.d < 0 || c.d > 7) return false;
  const std::uint64_t escalado = q * kPotencias10[c.d];  // below 2^64
  if (s <= 0) {
    c.r = escalado << -s;  // below 2^63
    return c.r < kTope;
  }
  if (s < 64) {
    c.r = (escalado >> s) + ((escalado >> (s - 1)) & 1);
    return (escalado >> s) < kTope;
  }
  c.r = s == 64 ? escalado >> 63 : 0;
  return true;
}

}  // namespace

std::string FormatoReal(long double x, int decimales) {
  char buf[kCifrasMax];
  Cifrado c;
  if (Cifrar(x, decimales, c))
    return std::string(CifrasFijas(c.r, c.d, c.negativo, buf + sizeof buf), buf + sizeof buf);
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
  Cifrado c;
  char* hueco;
  // Straight into the output's buffer: blanks first, the digits over their end.
  if (ancho <= kCifrasMax && (hueco = f.Hueco(2 * kCifrasMax)) && Cifrar(x, decimales, c)) {
    const int total = std::max(ancho, c.Largo());
    std::memset(hueco, ' ', kCifrasMax);
    CifrasFijas(c.r, c.d, c.negativo, hueco + total);
    f.Tomar(static_cast<std::size_t>(total));
  } else {
    f.Texto(FormatoReal(x, decimales), ancho);
  }
  if (sigue == Sigue::kFinLinea)
    f.FinLinea();
  else if (sigue == Sigue::kTab)
    f.Tab();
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
