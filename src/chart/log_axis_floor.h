#pragma once

namespace nelvo {

// Where a logarithmic left axis with an automatic minimum starts.
enum class LogAxisFloor {
  One,           // at the smallest plotted value, or at 1 when that is 0 or below (sticks)
  WeakestPoint,  // at the power of ten at or below the smallest positive plotted value
};

}  // namespace nelvo
