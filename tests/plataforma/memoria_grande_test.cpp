// Storage of large arrays: blocks on either side of 2 MB hold what is put
// into them, the large ones 2 MB aligned, and go back when freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "plataforma/memoria_grande.h"

namespace talvero {
namespace {

TEST(MemoriaGrande, BloquesPequenosYGrandes) {
  for (std::size_t n : {std::size_t{1000}, std::size_t{524287}, std::size_t{524288},
                        std::size_t{1200000}, std::size_t{2 * 524288 + 1}}) {
    std::vector<std::uint32_t, AsignadorGrande<std::uint32_t>> v(n);
    std::iota(v.begin(), v.end(), 0u);
    if (n * sizeof(std::uint32_t) >= (std::size_t{2} << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % (std::uintptr_t{2} << 20), 0u) << n;
    }
    v.push_back(7);  // grows into a new block: the old one is freed
    EXPECT_EQ(v[n - 1], n - 1);
    EXPECT_EQ(v[n], 7u);
  }
}

}  // namespace
}  // namespace talvero
