/*
 * Checks refreshViewState. It takes the ticked molecules, the plotted quantity, the zoom flag, the
 * line count and, optionally, a temperature. From these it derives what the window shows: the plot
 * button and title, the count of ticked molecules, a legend entry for each bar and dot series, the
 * left axis setup, and the zoom controls. Intensities list ticked molecules as bars and energies
 * list them as dots. Half-widths list none and leave the axis unset.
 */
#include "viewer/view_refresh.h"

#include <gtest/gtest.h>

namespace nelvo {
namespace {

// Entries after the third are zero-initialised, so every molecule beyond the three is unticked.
constexpr MoleculeSelection kNone = {false, false, false};
constexpr MoleculeSelection kWaterAndOzone = {true, false, true};

// These are the axis setups expected for the two quantities that set the axis. Without a
// temperature, the intensity caption is kIntensityCaption.
const LeftAxisSetup kIntensityAxis{true, std::string(kIntensityCaption), 1e25};
const LeftAxisSetup kEnergyAxis{false, std::string(kEnergyCaption), 1.0};

TEST(RefreshViewState, NothingTickedShowsNoPlotButtonTitleOrLegend) {
  for (PlotQuantity quantity :
       {PlotQuantity::Intensities, PlotQuantity::Energies, PlotQuantity::HalfWidths}) {
    // For every quantity, nothing ticked hides the plot button and the title and leaves each
    // legend entry default.
    const ViewState state = refreshViewState({kNone, quantity, false, 0});
    EXPECT_FALSE(state.showPlotButton);
    EXPECT_FALSE(state.showTitle);
    EXPECT_EQ(state.countSelMol, 0);
    for (int i = 0; i < kMoleculeCount; ++i) {
      EXPECT_EQ(state.bars[i], SeriesLegend{});
      EXPECT_EQ(state.dots[i], SeriesLegend{});
    }
  }
}

TEST(RefreshViewState, QuantityChoosesTheListedSeriesAndTheLeftAxis) {
  const SeriesLegend none{};
  const SeriesLegend water{true, "H2O"};
  const SeriesLegend ozone{true, "O3"};
  struct Case {
    PlotQuantity quantity;
    // The entries not listed in a case stay default SeriesLegend, as an unticked molecule's do.
    std::array<SeriesLegend, kMaxMoleculeNumber> bars, dots;
    std::optional<LeftAxisSetup> leftAxis;
  };
  const Case cases[] = {
      {PlotQuantity::Intensities, {water, none, ozone}, {none, none, none}, kIntensityAxis},
      {PlotQuantity::Energies, {none, none, none}, {water, none, ozone}, kEnergyAxis},
      // Half-widths list nothing, set no legend text and leave the axis as it is.
      {PlotQuantity::HalfWidths, {none, none, none}, {none, none, none}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.quantity));
    // The zoom flag and the 10 lines stay fixed, so only the quantity varies between cases.
    const ViewState state = refreshViewState({kWaterAndOzone, c.quantity, false, 10});
    EXPECT_TRUE(state.showPlotButton);
    EXPECT_TRUE(state.showTitle);
    // Two of the three molecules are ticked, so the count is 2.
    EXPECT_EQ(state.countSelMol, 2);
    EXPECT_EQ(state.bars, c.bars);
    EXPECT_EQ(state.dots, c.dots);
    EXPECT_EQ(state.leftAxis, c.leftAxis);
  }
}

// A molecule beyond the three is listed by its name from the isotopologue
// table, at its own number, and counts as the three do.
TEST(RefreshViewState, MoleculesBeyondTheThreeAreListedByName) {
  MoleculeSelection ticked{};
  ticked[0] = true;  // H2O
  ticked[5] = true;  // CH4
  ticked[4] = true;  // CO
  for (const PlotQuantity quantity : {PlotQuantity::Intensities, PlotQuantity::Energies}) {
    const ViewState state = refreshViewState({ticked, quantity, false, 10});
    // Which array holds the entries follows the quantity, as in the test above.
    const auto& listed = quantity == PlotQuantity::Intensities ? state.bars : state.dots;
    const auto& unlisted = quantity == PlotQuantity::Intensities ? state.dots : state.bars;
    EXPECT_TRUE(state.showPlotButton);
    EXPECT_EQ(state.countSelMol, 3);
    EXPECT_EQ(listed[0], (SeriesLegend{true, "H2O"}));
    EXPECT_EQ(listed[4], (SeriesLegend{true, "CO"}));
    EXPECT_EQ(listed[5], (SeriesLegend{true, "CH4"}));
    // CO2 is unticked and has no entry, and the other array stays empty.
    EXPECT_EQ(listed[1], SeriesLegend{});
    EXPECT_EQ(unlisted[5], SeriesLegend{});
  }
}

// The intensity axis names the temperature; exactly today's caption at 296 K.
// The energy axis has no temperature.
TEST(RefreshViewState, IntensityCaptionNamesTheTemperature) {
  const std::pair<double, const char*> cases[] = {
      {296, "Intensity (cm/molecule) at 296K"},
      {1000, "Intensity (cm/molecule) at 1000K"},
      {220.5, "Intensity (cm/molecule) at 220.5K"},
      {1, "Intensity (cm/molecule) at 1K"},
  };
  for (const auto& [kelvin, caption] : cases) {
    // The temperature is written in its shortest form: 296 as "296" and 220.5 as "220.5".
    EXPECT_EQ(intensityCaption(kelvin), caption);
    const ViewState state =
        refreshViewState({kWaterAndOzone, PlotQuantity::Intensities, false, 0, kelvin});
    EXPECT_EQ(state.leftAxis->caption, caption);
  }
  // The energy caption stays the same at 1000 K.
  EXPECT_EQ(
      refreshViewState({kWaterAndOzone, PlotQuantity::Energies, false, 0, 1000}).leftAxis->caption,
      kEnergyCaption);
}

TEST(RefreshViewState, UndoZoomButtonFollowsTheZoomFlagAlone) {
  // The undo-zoom button shows even with nothing ticked, and stays hidden without the flag even
  // with molecules ticked.
  EXPECT_TRUE(refreshViewState({kNone, PlotQuantity::Energies, true, 0}).showUndoZoom);
  EXPECT_FALSE(refreshViewState({kWaterAndOzone, PlotQuantity::Energies, false, 0}).showUndoZoom);
}

TEST(RefreshViewState, ZoomIsAllowedBelowFourHundredThousandLines) {
  const std::pair<std::int64_t, bool> cases[] = {
      {0, true}, {399999, true}, {400000, false}, {400001, false}, {5'000'000'000, false}};
  for (const auto& [lines, allowed] : cases)
    EXPECT_EQ(
        refreshViewState({kWaterAndOzone, PlotQuantity::Intensities, false, lines}).zoomAllowed,
        allowed)
        << lines;
}

}  // namespace
}  // namespace nelvo
