// Party acronyms to numbers: those of up to 15 bytes in an open-addressing
// table on their 16-byte record form (length, bytes, zeros behind), longer
// ones in a map.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvero {

class IndiceSiglas {
 public:
  // The number kept for `sigla`; nullptr when it has none.
  const int* Buscar(const std::string& sigla) const;
  // The number of `sigla`, `nuevo` kept for it when it had none; and whether
  // it had none.
  std::pair<int, bool> Poner(const std::string& sigla, int nuevo);
  // The same on a 16-byte form as it stands in a record, whatever its bytes.
  const int* BuscarForma(const std::uint8_t* forma) const;
  std::pair<int, bool> PonerForma(const std::uint8_t* forma, int nuevo);

 private:
  struct Hueco {
    std::uint64_t a = 0, b = 0;  // the 16-byte form
    int numero = 0;
    bool lleno = false;
  };
  // Where the form (a, b) is, or the empty slot where it goes.
  std::size_t Lugar(std::uint64_t a, std::uint64_t b) const;
  void Agrandar();
  std::vector<Hueco> huecos_;  // a power of two, at most half full
  std::size_t usados_ = 0;
  int desplazamiento_ = 64;  // 64 - log2 of the slots: the hash's top bits pick the slot
  std::unordered_map<std::string, int> largas_;
};

}  // namespace talvero
