#pragma once

namespace nelvo {

// What a plot shows; the value is the item index of the quantity selector.
enum class PlotQuantity {
  Intensities = 0,  // sticks on a logarithmic axis, scaled by 1e25
  Energies = 1,     // lower-level energies as points on a linear axis
  HalfWidths = 2,   // half-widths (air): offered, but only answered with a message
};

}  // namespace nelvo
