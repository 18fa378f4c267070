// The line-as-word reader, block files and level names.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/ficheros.h"

namespace talvero {

// Reads one line as a word: blanks dropped, first n characters kept. Returns
// true when the word is empty. A lone LF also ends a line; the end of the
// file ends the word and adds nothing to it.
bool LeerPalabra(EntradaTexto& f, std::string& palabra, std::size_t n);

// The blocks of a block file (line 1 skipped; blocks ended by empty lines).
// With `valorado`, each block is headed by a real number.
struct BloquesFichero {
  std::vector<std::vector<std::string>> bloques;
  std::vector<long double> valores;  // one per block when valued
};
BloquesFichero LeerBloques(EntradaTexto& f, bool valorado);

// Acronym equivalence classes of a block file, read once.
class ClasesSiglas {
 public:
  void Cargar(const std::string& ruta);  // error report when it cannot be opened
  bool MismoGrupo(const std::string& a, const std::string& b) const;
  bool Cargado() const { return cargado_; }
  // The blocks that hold the acronym, ascending (empty when none does), and
  // whether two such lists share a block.
  const std::vector<int>& Bloques(const std::string& sigla) const;
  static bool Comparten(const std::vector<int>& x, const std::vector<int>& y);

 private:
  std::map<std::string, std::vector<int>> bloques_de_;  // acronym -> its blocks, ascending
  bool cargado_ = false;
};

// The classes of a block file, read by the first query that needs them (a
// missing file is an error only then).
class ClasesBajoDemanda {
 public:
  explicit ClasesBajoDemanda(std::string ruta) : ruta_(std::move(ruta)) {}
  bool MismoGrupo(const std::string& a, const std::string& b) { return Clases().MismoGrupo(a, b); }
  const std::vector<int>& Bloques(const std::string& sigla) { return Clases().Bloques(sigla); }
  bool Cargado() const { return clases_.Cargado(); }

 private:
  const ClasesSiglas& Clases();
  std::string ruta_;
  ClasesSiglas clases_;
};

// True when a and b occur in one block of the block file at `ruta`.
bool MismoGrupo(const std::string& ruta, const std::string& a, const std::string& b);

// Sets valor to the number of the first block holding the acronym; leaves it
// unchanged when none does. `f` is the valued block file, already open.
void ValorDeGrupo(const std::string& sigla, EntradaTexto& f, long double& valor);

// The level names of Talvero.cfg (line L + 2 names level L, a word of at
// most 8 characters): `fichero`, by default the one in the current directory.
// The file is read once, at the first name asked for; a missing line is
// refused with a message (error 100) when its name is asked for.
class NombresNiveles {
 public:
  explicit NombresNiveles(std::string fichero = "Talvero.cfg") : fichero_(std::move(fichero)) {}
  const std::string& Nombre(int nivel);

 private:
  std::string fichero_;
  bool leido_ = false;
  EntradaTexto cfg_;
  std::map<int, std::string> nombres_;
};

// The name of level L from Talvero.cfg in the current directory (the file
// read for this one name).
std::string NombreNivel(int nivel);

}  // namespace talvero
