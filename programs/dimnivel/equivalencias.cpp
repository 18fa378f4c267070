#include "equivalencias.h"

#include <cstring>

namespace talvero {

Equivalencias::Clave Equivalencias::DeSigla(const std::string& sigla) {
  unsigned char b[16] = {};
  b[0] = static_cast<unsigned char>(sigla.size());
  std::memcpy(b + 1, sigla.data(), sigla.size());
  Clave k;
  std::memcpy(&k.a, b, 8);
  std::memcpy(&k.b, b + 8, 8);
  return k;
}

std::size_t Equivalencias::Hueco(const Clave& k) const {
  const std::size_t mascara = huecos_.size() - 1;
  const std::uint64_t mezcla = (k.a ^ (k.b * 0xC2B2AE3D27D4EB4FULL)) * 0x9E3779B97F4A7C15ULL;
  std::size_t h = static_cast<std::size_t>(mezcla >> desplazamiento_);
  for (;; h = (h + 1) & mascara) {
    const int id = huecos_[h];
    if (id < 0 || claves_[id] == k) return h;
  }
}

void Equivalencias::Ampliar() {
  huecos_.assign(huecos_.empty() ? 512 : 2 * huecos_.size(), -1);
  desplazamiento_ = 64;
  for (std::size_t n = huecos_.size(); n > 1; n /= 2) --desplazamiento_;
  for (int id = 0; id < static_cast<int>(claves_.size()); ++id)
    if (siglas_[id].size() <= 15) huecos_[Hueco(claves_[id])] = id;
}

int Equivalencias::Id(const std::string& sigla) {
  const int nuevo = static_cast<int>(siglas_.size());
  if (sigla.size() > 15) {
    auto [it, insertada] = largas_.try_emplace(sigla, nuevo);
    if (!insertada) return it->second;
    claves_.emplace_back();
  } else {
    if (2 * (claves_.size() + 1) > huecos_.size()) Ampliar();
    const Clave k = DeSigla(sigla);
    const std::size_t h = Hueco(k);
    if (huecos_[h] >= 0) return huecos_[h];
    huecos_[h] = nuevo;
    claves_.push_back(k);
  }
  siglas_.push_back(sigla);
  bloques_.push_back(nullptr);
  return nuevo;
}

const std::vector<int>& Equivalencias::Bloques(int id) {
  if (bloques_[id] == nullptr) bloques_[id] = &clases_.Bloques(siglas_[id]);
  return *bloques_[id];
}

bool Equivalencias::Equivalentes(int a, int b) {
  return ClasesSiglas::Comparten(Bloques(a), Bloques(b));
}

}  // namespace talvero
