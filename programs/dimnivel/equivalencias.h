// The acronym equivalence classes of the regionalism step.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "comun/palabras.h"

namespace talvero {

// The acronym equivalence classes of siglaso.txt, read at the first test;
// each acronym's blocks are looked up once, so memory grows with the number
// of acronyms, not with the pairs compared.
class Equivalencias {
 public:
  explicit Equivalencias(std::string fichero) : clases_(std::move(fichero)) {}
  int Id(const std::string& sigla);  // a number per distinct acronym
  // The classes (blocks of the file, ascending) of an acronym; two acronyms
  // are equivalent when they share one.
  const std::vector<int>& Bloques(int id);
  bool Equivalentes(int a, int b);

 private:
  // An acronym of up to 15 characters as 16 bytes: its length, then its characters.
  struct Clave {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Clave&) const = default;
  };
  static Clave DeSigla(const std::string& sigla);
  std::size_t Hueco(const Clave& k) const;  // where k is, or the empty slot where it goes
  void Ampliar();

  ClasesBajoDemanda clases_;
  // The ids of the short acronyms by open addressing (-1: an empty slot);
  // longer ones in largas_.
  std::vector<int> huecos_;
  int desplazamiento_ = 64;  // 64 - log2 of the slots: the hash's top bits pick the slot
  std::vector<Clave> claves_;  // by id
  std::unordered_map<std::string, int> largas_;
  std::vector<std::string> siglas_;
  std::vector<const std::vector<int>*> bloques_;  // nullptr until looked up
};

}  // namespace talvero
