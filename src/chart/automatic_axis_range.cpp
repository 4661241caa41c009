#include "chart/automatic_axis_range.h"

#include <algorithm>
#include <cmath>

#include "chart/power_of_ten.h"
#include "chart/series_fill.h"

namespace nelvo {
namespace {

// The narrowest span QCPRange accepts is 1E-280; zero-width ranges are widened to more than that.
constexpr double kNarrowestWidening = 1e-270;

}  // namespace

QCPRange automaticLinearRange(QCPRange data) {
  if (QCPRange::validRange(data)) return data;
  if (data.size() > kNarrowestWidening) {
    if (data.lower > 0) data.lower = 0;
    if (data.upper < 0) data.upper = 0;
    return data;
  }
  const double middle = data.center();
  const double delta = middle == 0 ? 1.0 : std::max(std::fabs(middle) * 1e-3, kNarrowestWidening);
  return QCPRange(middle - delta, middle + delta);
}

QCPRange automaticLogarithmicRange(QCPRange data, bool found, double weakestPositive) {
  if (!found) return QCPRange(1, 10);
  if (weakestPositive < kLargestDrawable) {
    data.lower = powerOfTenAtOrBelow(weakestPositive);
    if (data.upper <= data.lower) data.upper = data.lower * 10;
    if (!QCPRange::validRange(data)) data.lower = std::max(data.lower, data.upper * 1e-300);
    return data;
  }
  // A minimum of 0 or below starts the axis at 1, the first power of ten a stick rises from.
  if (data.lower <= 0) data.lower = 1;
  if (data.upper <= data.lower)
    data = data.lower == 1 ? QCPRange(1, 10)
                           : QCPRange(data.lower / std::sqrt(10.0), data.lower * std::sqrt(10.0));
  return data;
}

}  // namespace nelvo
