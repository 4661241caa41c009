#pragma once

#include <optional>
#include <string_view>

#include "viewer/view_refresh.h"

namespace nelvo {

// Where the intensity axis starts when it scales itself: one choice, made in the
// window's drawer (kept in the settings file) or by `nelvo plot --lower-edge`.
enum class IntensityAxisEdge {
  Fixed,    // at kFixedAxisEdge, 1E-25 cm/molecule
  Weakest,  // at the power of ten at or below the weakest plotted line
};

// The fixed edge as plotted: intensities are plotted times kIntensityFactor and
// the chart's logarithmic axis starts at 1 when it scales itself from sticks.
inline constexpr double kFixedAxisEdgePlotted = 1.0;
// The fixed edge in cm/molecule, as the notices write it.
inline constexpr double kFixedAxisEdge = kFixedAxisEdgePlotted / kIntensityFactor;

// The choice's one text form, on the command line and in the settings file:
// "fixed" or "weakest".
std::string_view intensityAxisEdgeText(IntensityAxisEdge edge);

// The choice a text names: its text form, or "weakestLine", the name settings
// files written by earlier versions give the weakest edge. Nothing for any other
// text (compared with case).
std::optional<IntensityAxisEdge> readIntensityAxisEdge(std::string_view text);

}  // namespace nelvo
