#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "linelist/molecule.h"
#include "viewer/plot_quantity.h"

namespace nelvo {

// The first title line of the window definition, before any plot.
inline constexpr std::string_view kDatabaseTitle = "NELVO Spectroscopic Database";

// The first title line of a plot of quantity: "NELVO-2015: Intensities of
// spectral lines" or "NELVO-2015: Low energy levels"; empty for half-widths,
// which are never plotted.
std::string_view plotTitle(PlotQuantity quantity);

// The second title line of a plot of n lines: each ticked molecule's label
// (moleculeLabel) followed by a space, in molecule order, then ": n lines".
// {H2O, O3} and 1520 give "H2O O3 : 1520 lines"; nothing ticked gives ": 0 lines".
std::string UpdateChartTitle(const MoleculeSelection& ticked, std::int64_t n);

}  // namespace nelvo
