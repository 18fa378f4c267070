// The level code index cgNivelo.aux: last and first level of the database,
// then for each level 0..4 a count byte and its distinct codes, ascending.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace talvero {

constexpr int kMaxCodigosNivel = 80;
constexpr const char* kIndiceNiveles = "cgNivelo.aux";

using ListaCodigos = std::vector<std::uint8_t>;  // at most 80 codes

struct IndiceNiveles {
  std::uint8_t primero = 0;
  std::uint8_t ultimo = 0;
  std::array<ListaCodigos, 5> codigos;  // per level, ascending

  std::uint8_t Menor(int nivel) const { return codigos[nivel].front(); }
  std::uint8_t Total(int nivel) const { return codigos[nivel].back(); }  // total code
};

// The level programs read only its first two bytes (LeerNivelesExtremos).
void EscribirIndiceNiveles(const std::string& ruta, const IndiceNiveles& x);

}  // namespace talvero
