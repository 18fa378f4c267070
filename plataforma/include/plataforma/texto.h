// CP437 byte strings: conversion to and from UTF-8, widths, letter case.
#pragma once
#include <string>
#include <string_view>

namespace talvero {

// UTF-8 source text to CP437 bytes (a character without a CP437 form gives '?').
std::string Cp437(std::string_view utf8);
// CP437 bytes to UTF-8 (for the console and the operating system).
std::string Utf8(std::string_view cp437);
// The first character of a UTF-8 text that code page 437 lacks, as it stands
// there (a byte that is no UTF-8 on its own); empty when every one has a form.
std::string FueraDeCp437(std::string_view utf8);
// A path (UTF-8) as the suite's file layer takes it, in CP437; one with a
// character code page 437 lacks is refused (Rechazo naming it).
std::string RutaSuite(const std::string& utf8);

// The decimal digits of an integer, with its sign, held by the object; where
// a text is taken: f.Texto(Cifras(n), 3).
class Cifras {
 public:
  explicit Cifras(long long n) {
    const auto u = static_cast<unsigned long long>(n);
    unsigned long long a = n < 0 ? 0 - u : u;
    do {
      buf_[--inicio_] = static_cast<char>('0' + a % 10);
      a /= 10;
    } while (a > 0);
    if (n < 0) buf_[--inicio_] = '-';
  }
  operator std::string_view() const { return {buf_ + inicio_, sizeof buf_ - inicio_}; }

 private:
  char buf_[20];
  std::size_t inicio_ = sizeof buf_;
};

// Right-aligned in a field of `ancho`, padded on the left, never cut.
std::string Ancho(std::string_view s, int ancho);
// An integer written whole, right-aligned in `ancho`.
std::string Entero(long long n, int ancho = 0);

char Mayuscula(char c);                 // a..z to A..Z, other bytes unchanged
bool IgualesSinCaso(std::string_view a, std::string_view b);  // ASCII and CP437 letters
std::string ClaveSinCaso(std::string_view s);  // equal for strings IgualesSinCaso

}  // namespace talvero

namespace talvero {
// A string literal as a template argument.
template <std::size_t N>
struct LiteralUtf8 {
  constexpr LiteralUtf8(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) c[i] = s[i];
  }
  char c[N];
};
}  // namespace talvero

// "Módulo"_cp: a CP437 string from a UTF-8 literal, converted at its first use.
template <talvero::LiteralUtf8 S>
const std::string& operator""_cp() {
  static const std::string cp437 = talvero::Cp437(std::string_view(S.c, sizeof S.c - 1));
  return cp437;
}
