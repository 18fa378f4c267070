#include "equivalencias.h"

namespace talvero {

int Equivalencias::Id(const std::string& sigla) {
  const auto [id, nuevo] = ids_.Poner(sigla, static_cast<int>(siglas_.size()));
  if (nuevo) {
    siglas_.push_back(sigla);
    bloques_.push_back(nullptr);
  }
  return id;
}

const std::vector<int>& Equivalencias::Bloques(int id) {
  if (bloques_[id] == nullptr) bloques_[id] = &clases_.Bloques(siglas_[id]);
  return *bloques_[id];
}

bool Equivalencias::Equivalentes(int a, int b) {
  return ClasesSiglas::Comparten(Bloques(a), Bloques(b));
}

}  // namespace talvero
