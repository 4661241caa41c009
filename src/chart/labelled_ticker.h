#pragma once

#include <qcustomplot.h>

#include <QString>
#include <functional>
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

}  // namespace nelvo
