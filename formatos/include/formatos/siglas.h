// The table of distinct party acronyms, the acronym order and siglas.txt.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace talvero {

constexpr int kMaxSiglas = 221;

struct EntradaSigla {
  std::string sigla;       // at most 15 characters
  std::uint8_t marca = 0;  // PANE mark (1 = PANE), or present in the totals
};

struct TablaSiglas {
  std::vector<EntradaSigla> entradas;

  int Cuenta() const { return static_cast<int>(entradas.size()); }
  // Appends an entry; false (and nothing appended) when the table is full.
  bool Anadir(const std::string& sigla, std::uint8_t marca);
  // The first entry equal to `sigla` (exact), or -1.
  int Buscar(const std::string& sigla) const;
};

// Compares over the shorter length: < 0 when a comes first, 0 when one is a
// prefix of the other (or both are equal), > 0 when a comes after.
int CompararSiglas(const std::string& a, const std::string& b);
// Bubble sort in acronym order; entries that compare equal keep their order.
void OrdenarSiglas(TablaSiglas& t);

// The mark of a mark line read as two characters: 0 for "NO" in any case, else 1.
std::uint8_t MarcaPane(const std::string& dos);

// Writes siglas.txt: N, then per entry the acronym, "PANE" or "NO-PANE", an empty line.
void EscribirSiglas(const std::string& ruta, const TablaSiglas& t);
// Reads siglas.txt strictly by position (acronym and mark of every block).
// False when it cannot be opened. An N outside 1..221 leaves the table empty
// and sets `error` to a Spanish message (empty otherwise).
bool LeerSiglas(const std::string& ruta, TablaSiglas& t, std::string& error);

// Writes siglaso.txt: the number of acronyms in classes, each class as a block,
// then under their heading the acronyms absent from the totals, marked with *.
void EscribirSiglaso(const std::string& ruta, const std::vector<std::vector<std::string>>& clases,
                     const std::vector<std::string>& ausentes);

}  // namespace talvero
