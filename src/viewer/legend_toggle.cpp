/*
 * Handles legend clicks: toggles a series' transparency and finds the molecule a legend entry
 * names.
 */
#include "viewer/legend_toggle.h"

#include "viewer/molecule_label.h"

namespace nelvo {

int TrToggle(int p) {
  return p == 0 ? 100 : 0;
}

std::optional<int> legendMolecule(std::string_view legendText) {
  return moleculeOfLabel(legendText);
}

}  // namespace nelvo
