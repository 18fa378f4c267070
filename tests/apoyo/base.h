// Builders of the binary files of a working directory for the C++ tests: the
// party database Partido.bda and the level files, from their records; and the
// values of a file of 6-byte reals.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formatos/registros.h"
#include "plataforma/real6.h"

namespace prueba {

// The bytes of Partido.bda holding these records.
inline std::string BaseDePartidos(const std::vector<talvero::RegPartido>& registros) {
  std::string s;
  for (const auto& r : registros) {
    std::uint8_t b[36];
    talvero::CodificarRegPartido(r, b);
    s.append(reinterpret_cast<char*>(b), 36);
  }
  return s;
}

// The bytes of a level file: the header record (the level's name, the number
// of items - 1, and the levels and codes of `cabecera`), then the items.
inline std::string FicheroNivel(const std::string& nombre,
                                const std::vector<talvero::RegItem>& items,
                                talvero::RegItem cabecera = {}) {
  cabecera.tipo = 0;
  cabecera.votos = 0;
  cabecera.cuenta = static_cast<std::uint16_t>(items.size() - 1);
  cabecera.nombre = nombre;
  std::string s;
  std::uint8_t b[32];
  talvero::CodificarRegItem(cabecera, b);
  s.append(reinterpret_cast<char*>(b), 32);
  for (const auto& r : items) {
    talvero::CodificarRegItem(r, b);
    s.append(reinterpret_cast<char*>(b), 32);
  }
  return s;
}

// The values of a file of 6-byte reals.
inline std::vector<long double> Reales(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  const std::string b(std::istreambuf_iterator<char>(f), {});
  std::vector<long double> v;
  for (std::size_t i = 0; i + 6 <= b.size(); i += 6)
    v.push_back(talvero::DecodificarReal6(reinterpret_cast<const std::uint8_t*>(b.data() + i)));
  return v;
}

}  // namespace prueba
