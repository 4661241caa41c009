#pragma once

// Colours and the plot area shared by the tests of the chart widget.
#include <QColor>
#include <QRect>

#include "chart/line_chart.h"

namespace nelvo::testing {

inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kGreen(0, 128, 0);

// The plot's rectangle in the widget, as laid out by the last replot.
inline QRect plotArea(const LineChart& chart) {
  return chart.xAxis->axisRect()->rect();
}

}  // namespace nelvo::testing
