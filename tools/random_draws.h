#pragma once

#include <cstdint>
#include <random>

// Draws with a fixed mapping from std::mt19937_64, whose output the standard
// fixes, so that a seed gives the same numbers with every standard library.
namespace nelvo::generator {

// A uniform integer in [0, n): the high half of a 64 x 64-bit product, so the
// mapping is fixed and needs no rejection for the small n used here.
inline std::uint64_t below(std::mt19937_64& random, std::uint64_t n) {
  return static_cast<std::uint64_t>((static_cast<unsigned __int128>(random()) * n) >> 64);
}

// A uniform double in [0, 1) from the top 53 bits of one draw.
inline double unit(std::mt19937_64& random) {
  return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

}  // namespace nelvo::generator
