#pragma once

#include <qcustomplot.h>

#include <QString>
#include <cmath>
#include <functional>
#include <utility>

#include "chart/power_of_ten.h"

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
