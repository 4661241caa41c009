#include "viewer/view_refresh.h"

#include <gtest/gtest.h>

namespace nelvo {
namespace {

constexpr MoleculeSelection kNone = {false, false, false};
constexpr MoleculeSelection kWaterAndOzone = {true, false, true};

const LeftAxisSetup kIntensityAxis{true, kIntensityCaption, 1e25};
const LeftAxisSetup kEnergyAxis{false, kEnergyCaption, 1.0};

TEST(RefreshViewState, NothingTickedShowsNoPlotButtonTitleOrLegend) {
  for (PlotQuantity quantity :
       {PlotQuantity::Intensities, PlotQuantity::Energies, PlotQuantity::HalfWidths}) {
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
    std::array<SeriesLegend, 3> bars, dots;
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
    const ViewState state = refreshViewState({kWaterAndOzone, c.quantity, false, 10});
    EXPECT_TRUE(state.showPlotButton);
    EXPECT_TRUE(state.showTitle);
    EXPECT_EQ(state.countSelMol, 2);
    EXPECT_EQ(state.bars, c.bars);
    EXPECT_EQ(state.dots, c.dots);
    EXPECT_EQ(state.leftAxis, c.leftAxis);
  }
}

TEST(RefreshViewState, UndoZoomButtonFollowsTheZoomFlagAlone) {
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
