// Labels and names from UTF-8 to the suite's CP437.
#include <string>
#include <string_view>

#include "importa/importacion.h"
#include "plataforma/texto.h"

namespace talvero {
namespace {

// Base letters of U+00C0..U+017F, for the characters CP437 lacks.
constexpr std::string_view kBase =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNn"
    "OoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

static_assert(kBase.size() == 0x180 - 0xC0);

// The next code point of s from i (i advanced); U+FFFD for a bad byte.
char32_t Siguiente(const std::string& s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) c = (c << 6) | (s[i++] & 0x3F);
  return c;
}

std::string Utf8De(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool Blanco(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0; }

}  // namespace

std::string Transliterar(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = Siguiente(utf8, i);
    std::string cp = Cp437(Utf8De(c));
    if (c < 0x20 || c == 0x7F) {
      out += '?';  // a control character (Ctrl-Z ends a file of the suite)
    } else if (cp != "?" || c == '?') {
      out += cp;
    } else if (c >= 0xC0 && c < 0xC0 + kBase.size()) {
      out += kBase[c - 0xC0];
    } else if (c == 0x2018 || c == 0x2019 || c == 0x201A || c == 0xB4) {
      out += '\'';
    } else if (c == 0x201C || c == 0x201D || c == 0x201E) {
      out += '"';
    } else if (c == 0x2013 || c == 0x2014) {
      out += '-';
    } else {
      out += '?';
    }
  }
  return out;
}

std::string NombreSuite(const std::string& utf8, bool& cortado) {
  std::string s;
  for (char c : Transliterar(utf8))
    if (c != ' ' && c != '\t' && c != '\xFF') s += c;
  cortado = s.size() > 15;
  return s.substr(0, 15);
}

std::string SiglaDeEtiqueta(const std::string& utf8) {
  std::string sin_blancos;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t j = i;
    char32_t c = Siguiente(utf8, i);
    if (!Blanco(c)) sin_blancos.append(utf8, j, i - j);
  }
  return Transliterar(sin_blancos).substr(0, 15);
}

}  // namespace talvero
