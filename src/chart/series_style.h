#pragma once

namespace nelvo {

// How a chart series draws its points.
enum class SeriesStyle {
  Sticks,  // one vertical 1-pixel line per point, from the plot's base up to the value
  Points,  // a 9 x 9 filled square with a black outline per point, not joined
};

}  // namespace nelvo
