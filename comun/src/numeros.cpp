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

// A Real6 has 40 significant bits and 10^7 needs 24, so v * 10^d is exact in
// the 64-bit significand for d <= 7; halves are rounded away from zero on
// that exact value.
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

// FormatoReal of a stored value v in the kCifrasMax bytes before `fin`,
// without a call to the math library: its start, or null when v or its
// scaled value is 9e18 or more (or no number) or the decimals are not 0 to 7.
char* FormatoCorto(long double v, int decimales, char* fin) {
  const long double a = v < 0 ? -v : v;
  if (!(a < 9e18L)) return nullptr;
  const bool entero = static_cast<long double>(static_cast<long long>(a)) == a;
  const int d = entero ? 0 : decimales;
  if (d < 0 || d > 7) return nullptr;
  const long double escalado = a * kPotencias[d];
  if (!(escalado < 9e18L)) return nullptr;
  auto r = static_cast<long long>(escalado);  // the whole part; the rest is exact
  if (escalado - static_cast<long double>(r) >= 0.5L) ++r;
  return CifrasFijas(static_cast<unsigned long long>(r), d, v < 0, fin);
}

}  // namespace

std::string FormatoReal(long double x, int decimales) {
  long double v = R6(x);
  char buf[kCifrasMax];
  if (char* p = FormatoCorto(v, decimales, buf + sizeof buf))
    return std::string(p, buf + sizeof buf);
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
  if (char* p = FormatoCorto(R6(x), decimales, buf + sizeof buf))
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
