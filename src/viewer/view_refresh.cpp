/*
 * Turns the viewer's selections into one ViewState per refresh: each ticked molecule is counted
 * and gets its bar or dot legend entry, then the left axis is set for the plotted quantity, and
 * zooming is allowed by the last plot's line count.
 */
#include "viewer/view_refresh.h"

#include "linelist/number_text.h"
#include "viewer/molecule_label.h"

namespace nelvo {

std::string intensityCaption(double kelvin) {
  // Exact comparison: only the reference temperature itself gets the fixed caption.
  if (kelvin == kReferenceKelvin) return std::string(kIntensityCaption);
  return "Intensity (cm/molecule) at " + writeFloat(kelvin) + "K";
}

ViewState refreshViewState(const RefreshInput& input) {
  ViewState state;
  state.showUndoZoom = input.zoomed;
  for (int molecule = 1; molecule <= kMaxMoleculeNumber; ++molecule) {
    // Series arrays count from 0 while molecule numbers start at 1.
    const auto i = static_cast<std::size_t>(molecule - 1);
    if (!input.ticked[i]) continue;
    state.showPlotButton = true;
    ++state.countSelMol;
    if (input.quantity == PlotQuantity::Intensities) {
      state.bars[i] = {true, moleculeLabel(molecule)};
    } else if (input.quantity == PlotQuantity::Energies) {
      state.dots[i] = {true, moleculeLabel(molecule)};
    }
  }
  state.showTitle = state.showPlotButton;
  if (input.quantity == PlotQuantity::Intensities) {
    state.leftAxis = LeftAxisSetup{true, intensityCaption(input.kelvin), kIntensityFactor};
  } else if (input.quantity == PlotQuantity::Energies) {
    state.leftAxis = LeftAxisSetup{false, std::string(kEnergyCaption), kEnergyFactor};
  }
  // Strictly below the limit: 399999 lines allow zooming, 400000 do not.
  state.zoomAllowed = input.countProcessed < kZoomLineLimit;
  return state;
}

}  // namespace nelvo
