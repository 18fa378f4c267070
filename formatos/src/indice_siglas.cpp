#include "formatos/indice_siglas.h"

#include <cstring>

#include "formatos/registros.h"

namespace talvero {
namespace {

void Forma(const std::string& sigla, std::uint64_t& a, std::uint64_t& b) {
  std::uint8_t bytes[16];
  CodificarSigla(sigla, bytes);
  std::memcpy(&a, bytes, 8);
  std::memcpy(&b, bytes + 8, 8);
}

}  // namespace

std::size_t IndiceSiglas::Lugar(std::uint64_t a, std::uint64_t b) const {
  const std::size_t mascara = huecos_.size() - 1;
  const std::uint64_t mezcla = (a ^ (b * 0xC2B2AE3D27D4EB4FULL)) * 0x9E3779B97F4A7C15ULL;
  for (std::size_t i = static_cast<std::size_t>(mezcla >> desplazamiento_);; i = (i + 1) & mascara)
    if (!huecos_[i].lleno || (huecos_[i].a == a && huecos_[i].b == b)) return i;
}

void IndiceSiglas::Agrandar() {
  std::vector<Hueco> antes(huecos_.empty() ? 256 : 2 * huecos_.size());
  antes.swap(huecos_);
  desplazamiento_ = 64;
  for (std::size_t n = huecos_.size(); n > 1; n /= 2) --desplazamiento_;
  for (const Hueco& h : antes)
    if (h.lleno) huecos_[Lugar(h.a, h.b)] = h;
}

const int* IndiceSiglas::Buscar(const std::string& sigla) const {
  if (sigla.size() > 15) {
    const auto l = largas_.find(sigla);
    return l == largas_.end() ? nullptr : &l->second;
  }
  if (huecos_.empty()) return nullptr;
  std::uint64_t a, b;
  Forma(sigla, a, b);
  const Hueco& h = huecos_[Lugar(a, b)];
  return h.lleno ? &h.numero : nullptr;
}

const int* IndiceSiglas::BuscarForma(const std::uint8_t* forma) const {
  if (huecos_.empty()) return nullptr;
  std::uint64_t a, b;
  std::memcpy(&a, forma, 8);
  std::memcpy(&b, forma + 8, 8);
  const Hueco& h = huecos_[Lugar(a, b)];
  return h.lleno ? &h.numero : nullptr;
}

std::pair<int, bool> IndiceSiglas::PonerForma(const std::uint8_t* forma, int nuevo) {
  if (2 * (usados_ + 1) > huecos_.size()) Agrandar();
  std::uint64_t a, b;
  std::memcpy(&a, forma, 8);
  std::memcpy(&b, forma + 8, 8);
  Hueco& h = huecos_[Lugar(a, b)];
  if (h.lleno) return {h.numero, false};
  h = {a, b, nuevo, true};
  ++usados_;
  return {nuevo, true};
}

std::pair<int, bool> IndiceSiglas::Poner(const std::string& sigla, int nuevo) {
  if (sigla.size() > 15) {
    const auto [l, puesta] = largas_.try_emplace(sigla, nuevo);
    return {l->second, puesta};
  }
  std::uint8_t forma[16];
  CodificarSigla(sigla, forma);
  return PonerForma(forma, nuevo);
}

}  // namespace talvero
