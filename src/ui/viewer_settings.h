#pragma once

#include "viewer/intensity_axis_edge.h"

namespace nelvo {

// The choices a user makes in the drawer, remembered between runs (QSettings,
// organisation "NELVO", application "nelvo-viewer"). The lower edge is kept in
// its text form (intensityAxisEdgeText); a missing or unknown value reads as the
// default.
class ViewerSettings {
 public:
  static IntensityAxisEdge intensityAxisEdge();
  static void setIntensityAxisEdge(IntensityAxisEdge edge);
};

}  // namespace nelvo
