#pragma once

#include <optional>

#include "linelist/line_scan.h"

namespace nelvo {

// What a plot shows; the value is the item index of the quantity selector.
enum class PlotQuantity {
  Intensities = 0,  // sticks on a logarithmic axis, scaled by 1e25
  Energies = 1,     // lower-level energies as points on a linear axis
  HalfWidths = 2,   // half-widths (air): offered, but only answered with a message
};

// The scan that plots a quantity, and the quantity a scan plots: the one
// mapping between the two. Half-widths are not scanned (nothing).
inline std::optional<ScanQuantity> scanQuantityOf(PlotQuantity quantity) {
  switch (quantity) {
    case PlotQuantity::Intensities:
      return ScanQuantity::Intensities;
    case PlotQuantity::Energies:
      return ScanQuantity::Energies;
    case PlotQuantity::HalfWidths:
      break;
  }
  return std::nullopt;
}

inline PlotQuantity plotQuantityOf(ScanQuantity quantity) {
  return quantity == ScanQuantity::Intensities ? PlotQuantity::Intensities : PlotQuantity::Energies;
}

}  // namespace nelvo
