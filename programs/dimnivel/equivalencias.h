// The acronym equivalence classes of the regionalism step.
#pragma once
#include <string>
#include <vector>

#include "formatos/indice_siglas.h"
#include "formatos/palabras.h"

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
  ClasesBajoDemanda clases_;
  IndiceSiglas ids_;
  std::vector<std::string> siglas_;
  std::vector<const std::vector<int>*> bloques_;  // nullptr until looked up
};

}  // namespace talvero
