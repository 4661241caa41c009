/*
 * Checks the chart's title texts. UpdateChartTitle joins the names of the ticked molecules in
 * molecule-number order and appends the line count after a colon. plotTitle gives a fixed heading
 * for each plotted quantity.
 */
#include "viewer/chart_title.h"

#include <gtest/gtest.h>

namespace nelvo {
namespace {

TEST(UpdateChartTitle, ListsTheTickedMoleculesInOrderAndTheLineCount) {
  struct Case {
    MoleculeSelection ticked;
    std::int64_t lines;
    const char* title;
  };
  const Case cases[] = {
      {{true, false, true}, 1520, "H2O O3 : 1520 lines"},
      {{false, false, false}, 0, ": 0 lines"},
      {{true, true, true}, 3000000000, "H2O CO2 O3 : 3000000000 lines"},
      {{false, true, false}, 1, "CO2 : 1 lines"},
  };
  // With nothing ticked, only the ": 0 lines" tail remains. The count 3000000000 checks that the
  // line count is not cut to 32 bits.
  for (const Case& c : cases) EXPECT_EQ(UpdateChartTitle(c.ticked, c.lines), c.title);
}

// Molecules beyond the three by their names, in molecule order among them.
TEST(UpdateChartTitle, NamesMoleculesBeyondTheThreeInNumberOrder) {
  MoleculeSelection ticked{};
  // Subtracting one turns a molecule number into its index, so molecule 36 sets element 35.
  for (const int molecule : {36, 6, 2, 5}) ticked[static_cast<std::size_t>(molecule - 1)] = true;
  EXPECT_EQ(UpdateChartTitle(ticked, 42), "CO2 CO CH4 NOp : 42 lines");
}

TEST(PlotTitle, NamesThePlottedQuantity) {
  EXPECT_EQ(plotTitle(PlotQuantity::Intensities), "NELVO-2015: Intensities of spectral lines");
  EXPECT_EQ(plotTitle(PlotQuantity::Energies), "NELVO-2015: Low energy levels");
  // Half-widths get no title at all, only the empty string.
  EXPECT_EQ(plotTitle(PlotQuantity::HalfWidths), "");
}

}  // namespace
}  // namespace nelvo
