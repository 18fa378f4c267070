// The 6-byte real of every binary file: biased exponent, 39 fraction bits, sign.
#pragma once
#include <array>
#include <cstdint>

namespace talvero {

using Real6 = std::array<std::uint8_t, 6>;

// Rounds to 39 fraction bits, halves away from zero; below 2^-128 gives 0;
// an exponent above 255 ends the run with error 205.
Real6 CodificarReal6(long double x);
long double DecodificarReal6(const std::uint8_t* b);
inline long double DecodificarReal6(const Real6& r) { return DecodificarReal6(r.data()); }

// The value x takes when stored as a Real6.
long double R6(long double x);

}  // namespace talvero
