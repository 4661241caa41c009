#include "viewer/legend_toggle.h"

#include "linelist/molecule.h"

namespace nelvo {

int TrToggle(int p) {
  return p == 0 ? 100 : 0;
}

std::optional<int> legendMolecule(std::string_view legendText) {
  for (int molecule = 1; molecule <= kMoleculeCount; ++molecule)
    if (moleculeName(molecule) == legendText) return molecule;
  return std::nullopt;
}

}  // namespace nelvo
