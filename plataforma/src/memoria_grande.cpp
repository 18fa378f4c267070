#include "plataforma/memoria_grande.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace talvero {
namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

std::size_t Redondeo(std::size_t bytes, std::size_t a) { return (bytes + a - 1) / a * a; }

}  // namespace

// Mapped 2 MB aligned: 2 MB more are mapped and what lies outside the block
// unmapped again. Only the block's whole 2 MB stretches are advised, so that
// its last one takes no more memory than it uses.
void* ReservarGrande(std::size_t bytes) {
  if (bytes < kHuge) return ::operator new(bytes);
  const std::size_t largo = Redondeo(bytes, 4096);
  void* m = mmap(nullptr, largo + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<std::uintptr_t>(m);
  const std::uintptr_t inicio = Redondeo(base, kHuge);
  if (inicio > base) munmap(m, inicio - base);
  munmap(reinterpret_cast<void*>(inicio + largo), base + kHuge - inicio);
  void* p = reinterpret_cast<void*>(inicio);
#ifdef MADV_HUGEPAGE
  madvise(p, bytes / kHuge * kHuge, MADV_HUGEPAGE);  // a system without them ignores it
#endif
  return p;
}

void LiberarGrande(void* p, std::size_t bytes) {
  if (bytes < kHuge)
    ::operator delete(p);
  else
    munmap(p, Redondeo(bytes, 4096));
}

}  // namespace talvero
