#pragma once

#include <optional>
#include <string_view>

namespace nelvo {

// A series' transparency after a click on its legend entry, in whole percent:
// 100 (fully transparent) from 0, otherwise 0, so 40 gives 0.
int TrToggle(int p);

// The molecule number whose label (moleculeLabel) is exactly legendText
// ("H2O", "CO2", "O3", "CH4", case-sensitive); nothing for any other text.
std::optional<int> legendMolecule(std::string_view legendText);

}  // namespace nelvo
