#pragma once

namespace nelvo {

// The two axes of a LineChart: the value axis at the left, the x axis at the bottom.
enum class ChartAxisId { Left, Bottom };

}  // namespace nelvo
