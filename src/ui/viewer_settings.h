#pragma once

namespace nelvo {

// Where the intensity axis starts when it scales itself.
enum class IntensityAxisEdge {
  Fixed,        // at 1E-25 cm/molecule, the chart's classic lower edge
  WeakestLine,  // at the power of ten at or below the weakest plotted line
};

// The choices a user makes in the drawer, remembered between runs (QSettings,
// organisation "NELVO", application "nelvo-viewer"). A missing or unknown value
// reads as the default.
class ViewerSettings {
 public:
  static IntensityAxisEdge intensityAxisEdge();
  static void setIntensityAxisEdge(IntensityAxisEdge edge);
};

}  // namespace nelvo
