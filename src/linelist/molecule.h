#pragma once

#include <array>
#include <string_view>

#include "isotopologues.h"

namespace nelvo {

// Molecules are numbered as the catalogues number them, 1..kMaxMoleculeNumber
// (isotopologues.h). The viewer always knows the first kMoleculeCount; a
// reduced list holds only these.
inline constexpr int kMoleculeCount = 3;

inline constexpr std::array<std::string_view, kMoleculeCount> kMoleculeNames = {"H2O", "CO2", "O3"};

// The name of molecule 1..kMoleculeCount.
constexpr std::string_view moleculeName(int molecule) {
  return kMoleculeNames[molecule - 1];
}

// Which molecules are ticked, indexed by molecule number - 1: every number a
// catalogue can hold.
using MoleculeSelection = std::array<bool, kMaxMoleculeNumber>;

}  // namespace nelvo
