#pragma once

#include <array>
#include <string_view>

namespace nelvo {

// Molecules are numbered 1..kMoleculeCount in the files and everywhere else.
inline constexpr int kMoleculeCount = 3;

inline constexpr std::array<std::string_view, kMoleculeCount> kMoleculeNames = {"H2O", "CO2", "O3"};

// The name of molecule 1..kMoleculeCount.
constexpr std::string_view moleculeName(int molecule) {
  return kMoleculeNames[molecule - 1];
}

// Which molecules are ticked, indexed by molecule number - 1.
using MoleculeSelection = std::array<bool, kMoleculeCount>;

}  // namespace nelvo
