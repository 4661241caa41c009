#include "chart/chart_hit_test.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "chart/axis_pixels.h"
#include "chart/series_style.h"

namespace nelvo {
namespace {

constexpr int kSquareHalf = 4;  // a point's square reaches 4 pixels from its centre

// The plot area and its axes' mappings, as the series draw with them.
struct Plot {
  QRect area;
  AxisPixels keys;
  AxisPixels values;
  int cursorColumn;  // counted from the plot's left, as the series' pixel columns
  int cursorRow;     // counted from the plot's bottom
};

// The topmost square of a point series that covers the cursor: of the pixels within
// kSquareHalf of the cursor, the one whose first point came last.
std::optional<ChartPointHit> squareAt(const HitSeries& s, const Plot& plot) {
  const PointStore& points = *s.points;
  const int height = plot.area.height();
  const int firstColumn = std::max(0, plot.cursorColumn - kSquareHalf);
  const int lastColumn = std::min(plot.area.width() - 1, plot.cursorColumn + kSquareHalf);
  const int lowRow = std::max(0, plot.cursorRow - kSquareHalf);
  const int highRow = std::min(height - 1, plot.cursorRow + kSquareHalf);
  // The values of those rows, a little wide: a cheap test before the exact one.
  const double bandLow = plot.values.valueAt(lowRow);
  const double bandHigh = plot.values.valueAt(highRow + 1);
  // The window's pixels already hit: a later point there draws nothing new. Once every pixel of
  // a column is hit, the rest of the column cannot change the answer and is skipped.
  bool hit[2 * kSquareHalf + 1][2 * kSquareHalf + 1] = {};
  int hitsInColumn[2 * kSquareHalf + 1] = {};
  const int rowsInWindow = highRow - lowRow + 1;
  std::optional<ChartPointHit> top;
  const std::int64_t end = points.upperBound(plot.keys.valueAt(lastColumn + 1));
  std::int64_t i = points.lowerBound(plot.keys.valueAt(firstColumn));
  while (i < end) {
    const std::span<const ChartPoint> run = points.contiguous(i, end);
    std::int64_t next = i + static_cast<std::int64_t>(run.size());
    for (std::size_t k = 0; k < run.size(); ++k) {
      const ChartPoint& p = run[k];
      if (!(p.y >= bandLow && p.y <= bandHigh)) continue;
      const double keyOffset = plot.keys.offset(p.x);
      const double valueOffset = plot.values.offset(p.y);
      if (!(keyOffset >= 0 && keyOffset <= plot.area.width())) continue;
      if (!(valueOffset >= 0 && valueOffset <= height)) continue;
      const int column = pixelOf(keyOffset, plot.area.width());
      const int row = pixelOf(valueOffset, height);
      if (column < firstColumn || column > lastColumn || row < lowRow || row > highRow) continue;
      const int c = column - plot.cursorColumn + kSquareHalf;
      bool& pixel = hit[c][row - plot.cursorRow + kSquareHalf];
      if (pixel) continue;
      pixel = true;
      top = ChartPointHit{s.index, i + static_cast<std::int64_t>(k), p.x, p.y};
      if (++hitsInColumn[c] == rowsInWindow) {
        // On just short of the next column's start, so rounding cannot skip one of its points.
        next = column == lastColumn
                   ? end
                   : std::max(i + static_cast<std::int64_t>(k) + 1,
                              points.lowerBound(plot.keys.valueAt(column + 0.999)));
        break;
      }
    }
    i = next;
  }
  return top;
}

// Whether a stick of value y shows at least one pixel on the value axis.
bool stickShows(double y, const Plot& plot) {
  const double height = plot.area.height();
  double low;
  double high;
  if (plot.values.isLogarithmic()) {
    low = 0;
    high = plot.values.offset(y);  // NaN for y <= 0
  } else {
    const double base = plot.values.offset(0.0);
    low = std::min(base, plot.values.offset(y));
    high = std::max(base, plot.values.offset(y));
  }
  return std::min(high, height) > std::max(low, 0.0);
}

struct StickHit {
  ChartPointHit hit;
  double distance;  // from the cursor column's middle, in x
};

// The showing stick of a series nearest in x to the cursor column's middle, within the columns
// allowed.
std::optional<StickHit> nearestStick(const HitSeries& s, const Plot& plot) {
  const PointStore& points = *s.points;
  const double target = plot.keys.valueAt(plot.cursorColumn + 0.5);
  const double from = plot.keys.valueAt(plot.cursorColumn - kStickHitPixels);
  const double to = plot.keys.valueAt(plot.cursorColumn + kStickHitPixels + 1);
  const std::int64_t begin = points.lowerBound(std::max(from, plot.keys.valueAt(0)));
  const std::int64_t end = points.upperBound(std::min(to, plot.keys.valueAt(plot.area.width())));
  // The sticks that show form one or two intervals of values: a run of points shows none of
  // them when its extremes show none, which skips many hidden sticks at a time.
  const auto runShows = [&](std::int64_t from, std::int64_t to) {
    const ValueExtrema extrema = points.yExtrema(from, to);
    return !extrema.empty() &&
           (stickShows(extrema.maximum, plot) || stickShows(extrema.minimum, plot));
  };
  if (!runShows(begin, end)) return std::nullopt;
  std::optional<StickHit> best;
  const auto consider = [&](std::int64_t i) {
    const ChartPoint& p = points.at(i);
    const double distance = std::fabs(p.x - target);
    if (best && distance >= best->distance) return false;  // further ones only get further
    if (std::abs(pixelOf(plot.keys.offset(p.x), plot.area.width()) - plot.cursorColumn) <=
            kStickHitPixels &&
        stickShows(p.y, plot))
      best = StickHit{{s.index, i, p.x, p.y}, distance};
    return true;
  };
  // Outwards from the target in both directions, a run of hidden sticks at a time.
  constexpr std::int64_t kRun = 256;
  const std::int64_t middle = std::clamp(points.lowerBound(target), begin, end);
  for (std::int64_t run = middle; run < end; run += kRun) {
    const std::int64_t runEnd = std::min(run + kRun, end);
    if (!runShows(run, runEnd)) continue;
    std::int64_t i = run;
    while (i < runEnd && consider(i)) ++i;
    if (i < runEnd) break;
  }
  for (std::int64_t run = middle; run > begin; run -= kRun) {
    const std::int64_t runBegin = std::max(run - kRun, begin);
    if (!runShows(runBegin, run)) continue;
    std::int64_t i = run - 1;
    while (i >= runBegin && consider(i)) --i;
    if (i >= runBegin) break;
  }
  return best;
}

}  // namespace

std::optional<ChartPointHit> pointAt(const std::vector<HitSeries>& series,
                                     const QCPAxis& bottomAxis, const QCPAxis& leftAxis,
                                     QPoint widgetPos) {
  const QRect area = bottomAxis.axisRect()->rect();
  if (area.width() <= 0 || area.height() <= 0 || !area.contains(widgetPos)) return std::nullopt;
  const Plot plot{area, AxisPixels(bottomAxis, area.width()), AxisPixels(leftAxis, area.height()),
                  widgetPos.x() - area.left(), area.bottom() - widgetPos.y()};
  for (auto s = series.rbegin(); s != series.rend(); ++s) {
    if (s->style != SeriesStyle::Points) continue;
    if (std::optional<ChartPointHit> hit = squareAt(*s, plot)) return hit;
  }
  std::optional<StickHit> nearest;
  for (const HitSeries& s : series) {
    if (s.style != SeriesStyle::Sticks) continue;
    const std::optional<StickHit> hit = nearestStick(s, plot);
    if (hit && (!nearest || hit->distance <= nearest->distance)) nearest = hit;
  }
  if (nearest) return nearest->hit;
  return std::nullopt;
}

}  // namespace nelvo
