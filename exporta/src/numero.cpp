#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "exporta/tabla.h"

namespace talvero {
namespace {

// The sign of |a| - |b| for two scientific texts, exactly.
int Comparar(const char* a, const char* fa, const char* b, const char* fb) {
  auto partes = [](const char* ini, const char* fin) {
    std::string s(ini, fin), cifras;
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
      if (s[i] >= '0' && s[i] <= '9') cifras += s[i];
    return std::pair<int, std::string>(std::atoi(s.c_str() + e + 1), cifras);
  };
  auto [ea, ca] = partes(a, fa);
  auto [eb, cb] = partes(b, fb);
  if (ea != eb) return ea < eb ? -1 : 1;
  const std::size_t n = std::max(ca.size(), cb.size());
  ca.resize(n, '0');
  cb.resize(n, '0');
  return ca.compare(cb) < 0 ? -1 : ca.compare(cb) > 0;
}

// Whether a text gives back r as CodificarReal6 rounds it (to nearest,
// halves away from zero), deciding exactly: read as a double it must lie
// inside r's rounding interval; when the double falls on an edge the text is
// compared digit by digit with that edge.
struct Intervalo {
  explicit Intervalo(const Real6& r) : v(std::fabs(DecodificarReal6(r))) {
    const long double ulp = std::ldexp(1.0L, r[0] - 129 - 39);
    const bool potencia = r[1] == 0 && r[2] == 0 && r[3] == 0 && r[4] == 0 && (r[5] & 0x7F) == 0;
    arriba = ulp / 2;
    abajo = potencia ? ulp / 4 : ulp / 2;  // the gap below a power of two is half as wide
  }
  bool Contiene(const char* texto, const char* fin) const {
    double x = 0;
    if (std::from_chars(texto, fin, x).ec != std::errc()) return false;
    const long double d = std::fabs(static_cast<long double>(x)) - v;
    if (d >= 0 ? d < arriba : -d < abajo) return true;
    if (d >= 0 ? d > arriba : -d > abajo) return false;
    // x is the midpoint to a neighbour: the upper one is rounded away from
    // r, the lower one towards it.
    char borde[800];
    const char* f = std::to_chars(borde, borde + sizeof borde, x, std::chars_format::scientific, 770).ptr;
    const int c = Comparar(texto, fin, borde, f);
    return d >= 0 ? c < 0 : c >= 0;
  }
  long double v, arriba, abajo;
};

// "d.ddde+XX" in plain notation from 1e-5 to below 1e15, else as is
// without trailing zeros.
std::string Notacion(const char* ini, const char* fin) {
  std::string s(ini, fin);
  const bool negativo = s[0] == '-';
  if (negativo) s.erase(0, 1);
  const std::size_t e = s.find('e');
  const int exponente = std::atoi(s.c_str() + e + 1);
  std::string cifras = s.substr(0, 1);
  if (e > 2) cifras.append(s, 2, e - 2);
  while (cifras.size() > 1 && cifras.back() == '0') cifras.pop_back();
  std::string r;
  if (exponente < -5 || exponente >= 15) {
    r = cifras.substr(0, 1);
    if (cifras.size() > 1) r.append(".").append(cifras, 1);
    r += exponente < 0 ? "e-" : "e+";
    const std::string x = std::to_string(std::abs(exponente));
    if (x.size() < 2) r += '0';
    r += x;
  } else if (exponente < 0) {
    r = std::string("0.").append(-exponente - 1, '0') + cifras;
  } else if (static_cast<int>(cifras.size()) <= exponente + 1) {
    r = cifras;
    r.append(exponente + 1 - cifras.size(), '0');
  } else {
    r = cifras.substr(0, exponente + 1);
    r.append(".").append(cifras, exponente + 1);
  }
  if (negativo) r.insert(0, 1, '-');
  return r;
}

struct Cifras {
  char buf[48];
  std::size_t largo = 0;
  void Escribir(double v, int cifras) {
    largo = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, cifras - 1).ptr - buf;
  }
  const char* fin() const { return buf + largo; }
};

// The decimal of `cifras` significant digits nearest to v; beside a power of
// two also the next one up, which may read back when the nearest one, below,
// does not.
bool Prueba(double v, int cifras, const Intervalo& in, Cifras& c) {
  c.Escribir(v, cifras);
  if (in.Contiene(c.buf, c.fin())) return true;
  if (in.abajo == in.arriba) return false;
  // The digits written, and only them: the buffer has no end mark.
  double siguiente = 0;
  std::from_chars(c.buf, c.fin(), siguiente);
  const double escala = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - cifras + 1);
  Cifras otro;
  otro.Escribir(siguiente + std::copysign(escala, v), cifras);
  if (!in.Contiene(otro.buf, otro.fin())) return false;
  c = otro;
  return true;
}

using U128 = unsigned __int128;

// 10^k for k = 0..38, each one exact in 128 bits.
U128 Potencia10(int k) {
  static const auto tabla = [] {
    std::array<U128, 39> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
  }();
  return tabla[k];
}

// The same search in integers, for |v| from 1e-7 to 2^40 where every step
// fits in 128 bits: |v| = 4m / 2^s, its rounding interval [4m - a, 4m + 2)
// in units of 2^-s (a = 1 below a power of two, else 2), and a decimal of n
// digits N * 10^q with q <= 0 compared as N * 2^s against (4m -a, +2) * 10^-q.
// Empty when a step falls outside that range.
std::optional<std::string> TextoExacto(const Real6& r, double v) {
  const int s = 170 - r[0];
  if (s < 2 || s > 65) return std::nullopt;
  const std::uint64_t m = (std::uint64_t{1} << 39) | (std::uint64_t{r[5] & 0x7Fu} << 32) |
                          (std::uint64_t{r[4]} << 24) | (std::uint64_t{r[3]} << 16) |
                          (std::uint64_t{r[2]} << 8) | r[1];
  const U128 x4 = U128{m} << 2;
  const bool potencia = m == std::uint64_t{1} << 39;
  // dec = floor(log10 |v|), exactly
  int dec = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  auto menor = [&](int k) {  // |v| < 10^k
    return k >= 0 ? x4 < (Potencia10(k) << s) : x4 * Potencia10(-k) < (U128{1} << s);
  };
  if (dec < -7 || dec > 12) return std::nullopt;
  while (menor(dec)) --dec;
  while (!menor(dec + 1)) ++dec;
  if (dec < -7 || dec > 12) return std::nullopt;
  std::uint64_t N = 0;
  int q = 0;
  // 1 found, 0 not, -1 out of range
  auto prueba = [&](int n) {
    q = dec - n + 1;
    if (q > 0 || n > 14) return -1;
    const U128 P = Potencia10(-q), X = x4 * P, resto = X & ((U128{1} << s) - 1),
               mitad = U128{1} << (s - 1);
    N = static_cast<std::uint64_t>(X >> s);
    if (resto > mitad || (resto == mitad && (N & 1))) ++N;
    const U128 bajo = X - (potencia ? 1 : 2) * P, alto = X + 2 * P;
    auto dentro = [&](std::uint64_t c) {
      const U128 d = U128{c} << s;
      return bajo <= d && d < alto;
    };
    if (dentro(N)) return 1;
    if (potencia && dentro(N + 1)) {
      ++N;
      return 1;
    }
    return 0;
  };
  std::uint64_t mejor = 0;
  int q_mejor = 0, n = 12, k = prueba(n);
  if (k < 0) return std::nullopt;
  if (k == 1) {
    do {
      mejor = N;
      q_mejor = q;
      --n;
    } while (n >= 1 && (k = prueba(n)) == 1);
    if (k < 0) return std::nullopt;
  } else {
    while ((k = prueba(++n)) == 0) {
    }
    if (k < 0) return std::nullopt;
    mejor = N;
    q_mejor = q;
  }
  char cifras[24];
  char* fin = std::to_chars(cifras, cifras + sizeof cifras, mejor).ptr;
  const int largo = static_cast<int>(fin - cifras);
  while (fin - cifras > 1 && fin[-1] == '0') --fin;
  // "-d.ddde<exponent>" for Notacion
  std::string t = v < 0 ? "-" : "";
  t += cifras[0];
  if (fin - cifras > 1) t.append(".").append(cifras + 1, fin);
  t += 'e';
  t += std::to_string(q_mejor + largo - 1);
  return Notacion(t.data(), t.data() + t.size());
}

}  // namespace

std::string TextoNumero(long double x) {
  const Real6 r = CodificarReal6(x);
  const double v = static_cast<double>(DecodificarReal6(r));  // 40 bits: exact
  if (v == 0) return "0";
  // A whole number below 2^40 is its own shortest decimal: every other one
  // within half a unit is not whole.
  if (std::fabs(v) < 0x1p40 && v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
  if (auto t = TextoExacto(r, v)) return *t;
  const Intervalo in(r);
  Cifras c, mejor;
  // Most computed values need 12 or 13 digits: search from there.
  int n = 12;
  if (Prueba(v, n, in, c)) {
    mejor = c;
    while (n > 1 && Prueba(v, n - 1, in, c)) {
      mejor = c;
      --n;
    }
  } else {
    while (!Prueba(v, ++n, in, c)) {
    }
    mejor = c;
  }
  return Notacion(mejor.buf, mejor.fin());
}

}  // namespace talvero
