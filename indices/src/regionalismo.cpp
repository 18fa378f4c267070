#include <cmath>

#include "indices/indices.h"
#include "plataforma/real6.h"

namespace talvero {

long double Disimilitud(const std::vector<long double>& a, const std::vector<long double>& b) {
  long double suma = 0;
  for (std::size_t x = 0; x < a.size(); ++x) suma = R6(suma + std::fabs(R6(a[x] - b[x])));
  return R6(50 * suma);
}

}  // namespace talvero
