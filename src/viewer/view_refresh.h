#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "linelist/molecule.h"
#include "linelist/temperature_scaling.h"
#include "viewer/plot_quantity.h"

namespace nelvo {

// Plots of this many lines or more switch the zoom gesture off.
inline constexpr std::int64_t kZoomLineLimit = 400000;

// Scale applied to plotted values and undone by the left-axis labels. The
// chart's logarithmic axis starts at 1 when it scales itself from data that
// includes 0 (as sticks do); intensities are multiplied by 1e25 so that this
// edge stands at 1E-25 cm/molecule, the weakest lines of interest in the
// catalogues the viewer was made for, and the axis shows the decades above.
inline constexpr double kIntensityFactor = 1e25;
inline constexpr double kEnergyFactor = 1.0;

inline constexpr std::string_view kIntensityCaption = "Intensity (cm/molecule) at 296K";
inline constexpr std::string_view kEnergyCaption = "Lower level energy (cm-1)";

// The intensity axis's caption for intensities at kelvin: kIntensityCaption at
// 296 K, "Intensity (cm/molecule) at 1000K" at 1000 K (the temperature in its
// shortest form).
std::string intensityCaption(double kelvin);

// What the refresh reads: the current selections and the viewer state.
struct RefreshInput {
  MoleculeSelection ticked{};
  PlotQuantity quantity = PlotQuantity::Intensities;
  bool zoomed = false;               // bZoom
  std::int64_t countProcessed = 0;   // lines of the last plot command
  double kelvin = kReferenceKelvin;  // the temperature intensities are plotted at
};

// How the left axis is set up, together with KFactor.
struct LeftAxisSetup {
  bool logarithmic = true;
  std::string caption;
  double kFactor = kIntensityFactor;

  friend bool operator==(const LeftAxisSetup&, const LeftAxisSetup&) = default;
};

// One series' legend entry.
struct SeriesLegend {
  bool listed = false;                   // the series is listed in the legend
  std::optional<std::string_view> text;  // the legend text to set; nothing: keep the old one

  friend bool operator==(const SeriesLegend&, const SeriesLegend&) = default;
};

// Everything one refresh sets. Series arrays are indexed by molecule number - 1,
// for every number a line list can hold.
struct ViewState {
  bool showPlotButton = false;
  bool showTitle = false;
  bool showUndoZoom = false;
  int countSelMol = 0;  // ticked molecules; also the legend's maximum number of rows
  std::array<SeriesLegend, kMaxMoleculeNumber> bars{};
  std::array<SeriesLegend, kMaxMoleculeNumber> dots{};
  std::optional<LeftAxisSetup> leftAxis;  // nothing: axis, caption and KFactor stay as they are
  bool zoomAllowed = false;

  friend bool operator==(const ViewState&, const ViewState&) = default;
};

// The idle-time refresh's decisions; reads nothing else and has no state.
//  - plot button and title show when at least one molecule is ticked, the
//    undo-zoom button exactly when zoomed;
//  - the ticked molecules' bar series (intensities) or point series (energies)
//    are listed with the molecule's label (moleculeLabel) as legend text; half-widths list none
//    and set no text;
//  - intensities: logarithmic axis, intensityCaption(kelvin), KFactor 1e25; energies:
//    linear, kEnergyCaption, 1.0; half-widths: unchanged;
//  - zooming is allowed below kZoomLineLimit lines.
ViewState refreshViewState(const RefreshInput& input);

}  // namespace nelvo
