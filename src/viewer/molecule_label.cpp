/*
 * Names every molecule number once, on first use, in a table that the label lookups index by
 * number - 1; moleculeOfLabel reverses it by a linear search.
 */
#include "viewer/molecule_label.h"

#include <array>
#include <string>

#include "linelist/molecule.h"

namespace nelvo {

namespace {

// Every label, made once.
const std::array<std::string, kMaxMoleculeNumber>& labels() {
  // The static is built on the first call only, and the language makes that once even when threads
  // call together.
  static const std::array<std::string, kMaxMoleculeNumber> made = [] {
    std::array<std::string, kMaxMoleculeNumber> names;
    for (int molecule = 1; molecule <= kMaxMoleculeNumber; ++molecule) {
      std::string& name = names[static_cast<std::size_t>(molecule - 1)];
      if (molecule <= kMoleculeCount) {
        name = moleculeName(molecule);
      } else if (const std::optional<std::string_view> known = moleculeNameOf(molecule)) {
        name = *known;
      } else {
        name = "molecule " + std::to_string(molecule);
      }
    }
    return names;
  }();
  return made;
}

}  // namespace

std::string_view moleculeLabel(int molecule) {
  // molecule must be in 1..kMaxMoleculeNumber, since it indexes the table directly.
  return labels()[static_cast<std::size_t>(molecule - 1)];
}

std::optional<int> moleculeOfLabel(std::string_view text) {
  for (int molecule = 1; molecule <= kMaxMoleculeNumber; ++molecule)
    if (moleculeLabel(molecule) == text) return molecule;
  return std::nullopt;
}

}  // namespace nelvo
