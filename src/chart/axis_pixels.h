#pragma once

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nelvo {

// Value to continuous pixel offset on a linear axis: 0 at the lower limit, scale * span at the
// upper one.
struct LinearScale {
  // offset() never decreases as the value grows.
  static constexpr bool kMonotonic = true;
  double lower;
  double scale;
  double offset(double v) const { return (v - lower) * scale; }
  double valueAt(double offset) const { return lower + offset / scale; }
};

// The same on a logarithmic axis; NaN for values it cannot show.
struct LogScale {
  // std::log is not promised to be monotonic to the last bit.
  static constexpr bool kMonotonic = false;
  double logLower;
  double scale;
  double offset(double v) const {
    return v > 0 ? (std::log(v) - logLower) * scale : std::numeric_limits<double>::quiet_NaN();
  }
  double valueAt(double offset) const { return std::exp(logLower + offset / scale); }
};

// Maps axis values to a continuous pixel offset from the axis's lower end: 0 at the lower limit,
// `pixels` at the upper one; NaN for values a logarithmic axis cannot show.
class AxisPixels {
 public:
  AxisPixels(const QCPAxis& axis, int pixels)
      : log_(axis.scaleType() == QCPAxis::stLogarithmic),
        lower_(axis.range().lower),
        upper_(axis.range().upper),
        pixels_(pixels) {
    if (log_) {
      logLower_ = std::log(lower_);
      scale_ = pixels / (std::log(upper_) - logLower_);
    } else {
      scale_ = pixels / (upper_ - lower_);
    }
  }

  // Calls f with the axis's LinearScale or LogScale, so loops over many values decide once.
  template <typename F>
  decltype(auto) withScale(F&& f) const {
    return log_ ? f(LogScale{logLower_, scale_}) : f(LinearScale{lower_, scale_});
  }

  bool isLogarithmic() const { return log_; }
  double lower() const { return lower_; }
  double upper() const { return upper_; }
  int pixels() const { return pixels_; }
  double offset(double v) const {
    return withScale([v](const auto& scale) { return scale.offset(v); });
  }
  // The value at a pixel offset.
  double valueAt(double offset) const {
    return withScale([offset](const auto& scale) { return scale.valueAt(offset); });
  }
  // Two mappings that send every value to the same offset.
  bool sameMapping(const AxisPixels& other) const {
    return log_ == other.log_ && lower_ == other.lower_ && upper_ == other.upper_ &&
           pixels_ == other.pixels_;
  }

 private:
  bool log_;
  double lower_;
  double upper_;
  int pixels_;
  double logLower_ = 0;
  double scale_;
};

// The pixel (0 .. pixels-1) holding an offset in [0, pixels]; the upper limit itself belongs to
// the last pixel.
inline int pixelOf(double offset, int pixels) {
  return std::min(static_cast<int>(offset), pixels - 1);
}

}  // namespace nelvo
