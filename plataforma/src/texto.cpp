#include "plataforma/texto.h"

#include <array>

#include "plataforma/rechazo.h"

namespace talvero {
namespace {

constexpr std::array<char32_t, 128> kAlto = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

char ACp437(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  for (std::size_t i = 0; i < kAlto.size(); ++i)
    if (kAlto[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

void PonerUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Walks the UTF-8 characters of s: hace(CP437 byte, position, length); a byte
// that is no UTF-8 gives '?' and that byte alone. Stops when hace returns false.
template <class F>
void RecorrerUtf8(std::string_view s, F hace) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra >= s.size()) {
      if (!hace('?', i, 1)) return;
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool valido = true;
    for (int k = 1; k <= extra; ++k) {
      auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) valido = false;
      c = (c << 6) | (t & 0x3F);
    }
    if (!valido) {
      if (!hace('?', i, 1)) return;
      ++i;
      continue;
    }
    if (!hace(ACp437(c), i, extra + 1)) return;
    i += extra + 1;
  }
}

}  // namespace

std::string Cp437(std::string_view s) {
  std::string out;
  RecorrerUtf8(s, [&](char c, std::size_t, std::size_t) {
    out += c;
    return true;
  });
  return out;
}

std::string FueraDeCp437(std::string_view s) {
  std::size_t pos = 0, largo = 0;
  RecorrerUtf8(s, [&](char c, std::size_t i, std::size_t n) {
    if (c == '?' && s[i] != '?') {
      pos = i;
      largo = n;
    }
    return largo == 0;
  });
  return std::string(s.substr(pos, largo));
}

std::string Utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    auto b = static_cast<unsigned char>(ch);
    PonerUtf8(out, b < 0x80 ? char32_t(b) : kAlto[b - 0x80]);
  }
  return out;
}

std::string Ancho(std::string_view s, int ancho) {
  std::string out;
  if (ancho > 0 && s.size() < static_cast<std::size_t>(ancho)) out.assign(ancho - s.size(), ' ');
  out += s;
  return out;
}

std::string Entero(long long n, int ancho) { return Ancho(Cifras(n), ancho); }

char Mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

namespace {
// Upper-case form of a CP437 letter for comparisons that ignore case.
unsigned char Plegar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  switch (c) {
    case 0x87: return 0x80;  // ç Ç
    case 0x81: return 0x9A;  // ü Ü
    case 0x82: return 0x90;  // é É
    case 0x84: return 0x8E;  // ä Ä
    case 0x86: return 0x8F;  // å Å
    case 0x91: return 0x92;  // æ Æ
    case 0x94: return 0x99;  // ö Ö
    case 0xA4: return 0xA5;  // ñ Ñ
    default: return c;
  }
}
}  // namespace

bool IgualesSinCaso(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Plegar(static_cast<unsigned char>(a[i])) != Plegar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string ClaveSinCaso(std::string_view s) {
  std::string k(s);
  for (char& c : k) c = static_cast<char>(Plegar(static_cast<unsigned char>(c)));
  return k;
}

std::string RutaSuite(const std::string& utf8) {
  std::string cp = Cp437(utf8);
  if (Utf8(cp) != utf8)
    throw Rechazo(utf8, 0, 0, "la ruta tiene caracteres que la página de códigos 437 no tiene");
  return cp;
}

}  // namespace talvero
