#pragma once

#include <array>
#include <cstdint>

#include "linelist/molecule.h"

namespace nelvo {

// Series colours as ARGB, indexed by molecule number - 1: H2O opaque red,
// CO2 opaque blue, O3 opaque green.
inline constexpr std::array<std::uint32_t, kMoleculeCount> kMoleculeColors = {
    0xFFFF0000u, 0xFF0000FFu, 0xFF008000u};

// The colour of molecule 1..kMaxMoleculeNumber, opaque and its own: no two
// molecules share one. The three keep kMoleculeColors; the molecules most
// catalogues hold next (N2O to OCS) have colours picked to stand apart from
// them and from each other; the rest take hues spread round the circle.
std::uint32_t moleculeColor(int molecule);

}  // namespace nelvo
