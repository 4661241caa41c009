#pragma once

#include <qcustomplot.h>

#include <QPoint>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/point_store.h"
#include "chart/series_style.h"

namespace nelvo {

// A stored point of a chart series: the series' index, the point's index in x order within the
// series, and its coordinates.
struct ChartPointHit {
  int series;
  std::int64_t index;
  double x;
  double y;
};

// A drawn series as the hit test sees it; points prepared (sorted by x).
struct HitSeries {
  int index;
  SeriesStyle style;
  const PointStore* points;
};

// The pixels, in widget coordinates, within which a stick counts as under the cursor.
inline constexpr int kStickHitPixels = 4;

// The point of the given series drawn under a widget position, with the pixel mapping the series
// draw with, or nothing when the position lies outside the plot area or over no point:
//  - a point series' 9 x 9 square that covers the position, the topmost one (the later series
//    first; within a series the square drawn last, each pixel keeping its first point);
//  - else the stick nearest in x whose column lies within kStickHitPixels columns of the
//    position's and that shows on the value axis (ties go to the later series).
// Cost: the points within a few pixel columns of the position.
std::optional<ChartPointHit> pointAt(const std::vector<HitSeries>& series,
                                     const QCPAxis& bottomAxis, const QCPAxis& leftAxis,
                                     QPoint widgetPos);

}  // namespace nelvo
