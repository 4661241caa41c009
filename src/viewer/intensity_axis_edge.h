#pragma once

namespace nelvo {

// Where the intensity axis starts when it scales itself.
enum class IntensityAxisEdge {
  Fixed,        // at 1E-25 cm/molecule, the chart's classic lower edge
  WeakestLine,  // at the power of ten at or below the weakest plotted line
};

}  // namespace nelvo
