#pragma once

#include <qcustomplot.h>

#include <QString>
#include <charconv>
#include <cmath>
#include <functional>
#include <system_error>
#include <utility>

namespace nelvo {

// A QCustomPlot ticker (Base: QCPAxisTicker, QCPAxisTickerLog, ...) whose tick labels come from a
// function of the tick value instead of the axis's number format.
template <class Base>
class LabelledTicker : public Base {
 public:
  using Labeller = std::function<QString(double)>;

  explicit LabelledTicker(Labeller labeller) : labeller_(std::move(labeller)) {}

 protected:
  QString getTickLabel(double tick, const QLocale&, QChar, int) override { return labeller_(tick); }

 private:
  Labeller labeller_;
};

// The double nearest to 10^power (std::pow may be off by an ulp); 0 or infinity beyond the range
// of doubles.
inline double nearestPowerOfTen(int power) {
  char text[16] = "1e";
  const auto end = std::to_chars(text + 2, text + sizeof text, power).ptr;
  double value = 0;
  if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range)
    return power < 0 ? 0.0 : HUGE_VAL;
  return value;
}

// A logarithmic ticker with ticks at the powers of ten only, each the double nearest to its
// power of ten. QCustomPlot's own switches to linear ticks (1.5, 2, 2.5, ...) on a range of less
// than 1.6 decades; this one keeps the powers of ten around such a range instead.
class PowerOfTenTicker : public LabelledTicker<QCPAxisTickerLog> {
 public:
  using LabelledTicker::LabelledTicker;

 protected:
  QVector<double> createTickVector(double tickStep, const QCPRange& range) override {
    QVector<double> ticks;
    if (range.lower <= 0 || range.upper <= 0 || std::log10(range.upper / range.lower) >= 1.6) {
      // Multiplied up from the first power: rounding errors add up, so snap each one.
      ticks = LabelledTicker::createTickVector(tickStep, range);
      for (double& tick : ticks) {
        if (tick > 0) tick = nearestPowerOfTen(static_cast<int>(std::lround(std::log10(tick))));
      }
      return ticks;
    }
    const int last = static_cast<int>(std::ceil(std::log10(range.upper)));
    for (int power = static_cast<int>(std::floor(std::log10(range.lower))); power <= last;
         ++power) {
      ticks.push_back(nearestPowerOfTen(power));
    }
    return ticks;
  }
};

}  // namespace nelvo
