#pragma once

#include "viewer/intensity_axis_edge.h"

namespace nelvo {

// The choices a user makes in the drawer, remembered between runs (QSettings,
// organisation "NELVO", application "nelvo-viewer", in the user's configuration
// folder). The lower edge is kept in its text form (intensityAxisEdgeText); a
// missing or unknown value reads as the default. A settings file that is no
// regular file (a FIFO, a device, a folder) is never opened: every value reads
// as the default, nothing is stored, and standard error says so once.
class ViewerSettings {
 public:
  static IntensityAxisEdge intensityAxisEdge();
  static void setIntensityAxisEdge(IntensityAxisEdge edge);
  // The temperature intensities are plotted at, in kelvin (default 296).
  static double temperature();
  static void setTemperature(double kelvin);
};

}  // namespace nelvo
