#include "formatos/registros.h"

#include <algorithm>
#include <cstring>

#include "plataforma/real6.h"

namespace talvero {
namespace {

void PonerReal(long double x, std::uint8_t* b) {
  Real6 r = CodificarReal6(x);
  std::memcpy(b, r.data(), 6);
}

}  // namespace

void CodificarSigla(const std::string& s, std::uint8_t* b) {
  std::memset(b, 0, 16);
  std::size_t n = std::min<std::size_t>(s.size(), 15);
  b[0] = static_cast<std::uint8_t>(n);
  std::memcpy(b + 1, s.data(), n);
}

std::string DecodificarSigla(const std::uint8_t* b) {
  return std::string(reinterpret_cast<const char*>(b + 1), std::min<std::size_t>(b[0], 15));
}

void CodificarRegPartido(const RegPartido& r, std::uint8_t* b) {
  b[0] = r.primero;
  b[1] = r.ultimo;
  std::memcpy(b + 2, r.codigos.data(), 5);
  CodificarSigla(r.sigla, b + 7);
  b[23] = r.pane;
  PonerReal(r.votos, b + 24);
  PonerReal(r.escanos, b + 30);
}

RegPartido DecodificarRegPartido(const std::uint8_t* b) {
  RegPartido r;
  r.primero = b[0];
  r.ultimo = b[1];
  std::memcpy(r.codigos.data(), b + 2, 5);
  r.sigla = DecodificarSigla(b + 7);
  r.pane = b[23];
  r.votos = DecodificarReal6(b + 24);
  r.escanos = DecodificarReal6(b + 30);
  return r;
}

bool RecorrerPartidos(FicheroRegistros& bd,
                      const std::function<bool(std::uint8_t* bytes36, const RegPartido& r)>& cada) {
  std::uint8_t b[kTamRegPartido];
  do {
    bd.Leer(b);
    if (!cada(b, DecodificarRegPartido(b))) return false;
  } while (!bd.Fin());
  return true;
}

void CodificarRegItem(const RegItem& r, std::uint8_t* b) {
  b[0] = r.primero;
  b[1] = r.ultimo;
  std::memcpy(b + 2, r.codigos.data(), 5);
  b[7] = r.tipo;
  b[8] = static_cast<std::uint8_t>(r.cuenta & 0xFF);
  b[9] = static_cast<std::uint8_t>(r.cuenta >> 8);
  PonerReal(r.votos, b + 10);
  CodificarSigla(r.nombre, b + 16);
}

RegItem DecodificarRegItem(const std::uint8_t* b) {
  RegItem r;
  r.primero = b[0];
  r.ultimo = b[1];
  std::memcpy(r.codigos.data(), b + 2, 5);
  r.tipo = b[7];
  r.cuenta = static_cast<std::uint16_t>(b[8] | (b[9] << 8));
  r.votos = DecodificarReal6(b + 10);
  r.nombre = DecodificarSigla(b + 16);
  return r;
}

ClaveItem Clave(const RegItem& r) {
  ClaveItem k{};
  k[0] = r.primero;
  k[1] = r.ultimo;
  std::memcpy(k.data() + 2, r.codigos.data(), 5);
  return k;
}

std::uint8_t TipoDistrito(std::uint16_t m) {
  if (m < 2) return 1;
  if (m < 6) return 2;
  if (m < 9) return 3;
  if (m < 31) return 4;
  return 5;
}

}  // namespace talvero
