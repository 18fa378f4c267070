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

void EscribirIndiceNiveles(const std::string& ruta, const IndiceNiveles& x);
// The whole file: both levels and the code lists (error 100 when it ends early).
IndiceNiveles LeerIndiceNiveles(const std::string& ruta);

// The level programs read only bytes 0 and 1 of ruta + "cgNivelo.aux": the
// last and the first level (a level outside 0..4 is refused with a message).
void LeerNivelesExtremos(const std::string& ruta, int& ultimo, int& primero);

}  // namespace talvero
