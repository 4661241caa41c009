#pragma once

#include <array>
#include <cstdint>

#include "linelist/molecule.h"

namespace nelvo {

// Series colours as ARGB, indexed by molecule number - 1: H2O opaque red,
// CO2 opaque blue, O3 opaque green.
inline constexpr std::array<std::uint32_t, kMoleculeCount> kMoleculeColors = {
    0xFFFF0000u, 0xFF0000FFu, 0xFF008000u};

// The colour of molecule 1..kMoleculeCount.
constexpr std::uint32_t moleculeColor(int molecule) {
  return kMoleculeColors[molecule - 1];
}

}  // namespace nelvo
