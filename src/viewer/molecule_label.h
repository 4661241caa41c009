#pragma once

#include <optional>
#include <string_view>

namespace nelvo {

// The name the viewer gives molecule 1..kMaxMoleculeNumber on its boxes, in
// titles and in the legend: "H2O", "CO2", "O3" for the three, the isotopologue
// table's name for the others ("CO", "CH4"), and "molecule 77" for a number
// the table does not name. The text lives as long as the program.
std::string_view moleculeLabel(int molecule);

// The molecule whose label is exactly text (case-sensitive); nothing for any
// other text.
std::optional<int> moleculeOfLabel(std::string_view text);

}  // namespace nelvo
