#include "chart/series_plottable.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace nelvo {
namespace {

constexpr int kSymbolSize = 9;  // point square, outline included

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
        upper_(axis.range().upper) {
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

  double lower() const { return lower_; }
  double upper() const { return upper_; }
  double offset(double v) const {
    return withScale([v](const auto& scale) { return scale.offset(v); });
  }
  // The value at a pixel offset.
  double valueAt(double offset) const {
    return withScale([offset](const auto& scale) { return scale.valueAt(offset); });
  }

 private:
  bool log_;
  double lower_;
  double upper_;
  double logLower_ = 0;
  double scale_;
};

// The pixel (0 .. pixels-1) holding an offset in [0, pixels]; the upper limit itself belongs to
// the last pixel.
int pixelOf(double offset, int pixels) {
  return std::min(static_cast<int>(offset), pixels - 1);
}

// Ranks the plot pixels by the first hit of a point [begin, end) of the store whose value lies on
// the value axis: ranks[cell] becomes 1, 2, ... in that order, where the pixel (x, y), y counting
// image rows downwards, is cell y * rankWidth + x + first. Points off the value axis land in
// ranks[spare]. The key scale is expected to map every point in the range into [0, width]. Returns
// the last rank given.
template <typename KeyScale, typename ValueScale>
std::uint32_t rankPointPixels(const PointStore& store, std::int64_t begin, std::int64_t end,
                              KeyScale keys, ValueScale values, int width, int height,
                              std::uint32_t* ranks, std::uint32_t first, std::uint32_t rankWidth,
                              std::uint32_t spare) {
  // Cells are found for a block of points at a time, free of branches, before the ranks are
  // touched: the conversions then overlap with each other and with the memory reads.
  constexpr std::size_t kBlock = 256;
  std::uint32_t cells[kBlock];
  const double top = height;
  std::uint32_t hits = 0;
  for (std::int64_t i = begin; i < end;) {
    const std::span<const ChartPoint> run = store.contiguous(i, end);
    i += static_cast<std::int64_t>(run.size());
    for (std::size_t j = 0; j < run.size(); j += kBlock) {
      const std::size_t count = std::min(kBlock, run.size() - j);
      const ChartPoint* points = run.data() + j;
      auto findCells = [&](auto columnOf) {
        for (std::size_t k = 0; k < count; ++k) {
          const double offset = values.offset(points[k].y);
          const bool shown = offset >= 0.0 && offset <= top;  // false for NaN: not on a log axis
          const int x = columnOf(points[k]);
          const int y = height - 1 - pixelOf(shown ? offset : 0.0, height);
          cells[k] = shown ? first + static_cast<std::uint32_t>(y) * rankWidth +
                                 static_cast<std::uint32_t>(x)
                           : spare;
        }
      };
      auto column = [&](const ChartPoint& p) { return pixelOf(keys.offset(p.x), width); };
      // Points come in ascending x: on a monotonic key scale a block that starts and ends in one
      // pixel column lies wholly in it.
      const int firstColumn = column(points[0]);
      if (KeyScale::kMonotonic && column(points[count - 1]) == firstColumn)
        findCells([firstColumn](const ChartPoint&) { return firstColumn; });
      else
        findCells(column);
      for (std::size_t k = 0; k < count; ++k) {
        std::uint32_t& rank = ranks[cells[k]];
        if (rank == 0) rank = ++hits;
      }
    }
  }
  return hits;
}

// Direct access to a 32-bit image's pixels, taken once per draw (QImage::bits() checks for
// sharing on every call).
struct ImagePixels {
  explicit ImagePixels(QImage& image)
      : bits(image.bits()),
        stride(image.bytesPerLine()),
        width(image.width()),
        height(image.height()) {}
  uchar* bits;
  qsizetype stride;
  int width;
  int height;
};

// Writes every pixel of the image from the first-hit ranks of its pixels (0 for none), held
// row by row, rankWidth apart, with kSymbolSize / 2 columns and rows of zeros on every side: the
// outline where the highest rank of the 9 x 9 window centred there lies on the window's border,
// the fill where it lies inside, transparent where the window holds no hit.
void paintSquares(const ImagePixels& image, const std::uint32_t* ranks, std::size_t rankWidth,
                  QRgb fill, QRgb outline) {
  static_assert(kSymbolSize == 9, "the window maxima below are written out for 9 x 9 squares");
  std::vector<std::uint32_t> inner(rankWidth);  // column maxima over the window's middle 7 rows
  std::vector<std::uint32_t> whole(rankWidth);  // column maxima over all 9 rows
  std::uint32_t* const in = inner.data();
  std::uint32_t* const all = whole.data();
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* r[kSymbolSize];
    for (int k = 0; k < kSymbolSize; ++k)
      r[k] = ranks + (static_cast<std::size_t>(y) + k) * rankWidth;
    for (std::size_t x = 0; x < rankWidth; ++x) {
      const std::uint32_t m =
          std::max({r[1][x], r[2][x], r[3][x], r[4][x], r[5][x], r[6][x], r[7][x]});
      in[x] = m;
      all[x] = std::max({m, r[0][x], r[8][x]});
    }
    QRgb* const out = reinterpret_cast<QRgb*>(image.bits + y * image.stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t m7 =
          std::max({in[x + 1], in[x + 2], in[x + 3], in[x + 4], in[x + 5], in[x + 6], in[x + 7]});
      const std::uint32_t m9 = std::max({all[x], all[x + 1], all[x + 2], all[x + 3], all[x + 4],
                                         all[x + 5], all[x + 6], all[x + 7], all[x + 8]});
      out[x] = m9 == 0 ? 0u : m9 == m7 ? fill : outline;
    }
  }
}

}  // namespace

SeriesPlottable::SeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, SeriesStyle style,
                                 QColor color)
    : QCPAbstractPlottable(keyAxis, valueAxis), style_(style), color_(color) {
  setAntialiased(false);
  setSelectable(QCP::stNone);
  setPen(QPen(color));
  setBrush(QBrush(color));
}

QColor SeriesPlottable::drawColor() const {
  QColor c = color_;
  c.setAlphaF(c.alphaF() * (100 - transparency_) / 100.0);
  return c;
}

double SeriesPlottable::selectTest(const QPointF&, bool, QVariant*) const {
  return -1;
}

QCPRange SeriesPlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
  foundRange = false;
  if (points_.empty()) return {};
  QCPRange range(points_.minX(), points_.maxX());
  if (inSignDomain == QCP::sdPositive && range.lower <= 0) return {};
  if (inSignDomain == QCP::sdNegative && range.upper >= 0) return {};
  foundRange = true;
  return range;
}

QCPRange SeriesPlottable::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                        const QCPRange&) const {
  foundRange = false;
  if (points_.empty()) return {};
  QCPRange range(points_.minY(), points_.maxY());
  if (style_ == SeriesStyle::Sticks) range.expand(0.0);
  // Only whole ranges are reported for a sign domain: the store keeps no per-sign extrema.
  if (inSignDomain == QCP::sdPositive && range.lower <= 0) return {};
  if (inSignDomain == QCP::sdNegative && range.upper >= 0) return {};
  foundRange = true;
  return range;
}

QRect SeriesPlottable::clipRect() const {
  // QCPLayer clips one row higher than the plot area's pixels (for QCustomPlot's own half-pixel
  // line placement); this series fills exactly the area's pixel rows.
  return mKeyAxis ? mKeyAxis->axisRect()->rect().translated(0, 1) : QRect();
}

void SeriesPlottable::draw(QCPPainter* painter) {
  if (transparency_ >= 100 || !mKeyAxis || !mValueAxis) return;
  points_.prepare();
  if (points_.empty()) return;
  const QRect area = mKeyAxis->axisRect()->rect();
  if (area.width() <= 0 || area.height() <= 0) return;
  painter->setAntialiasing(false);
  if (style_ == SeriesStyle::Sticks)
    drawSticks(painter, area);
  else
    drawPoints(painter, area);
}

void SeriesPlottable::drawSticks(QCPPainter* painter, const QRect& area) {
  const int width = area.width();
  const int height = area.height();
  const AxisPixels keys(*mKeyAxis, width);
  const AxisPixels values(*mValueAxis, height);
  const bool logarithmic = mValueAxis->scaleType() == QCPAxis::stLogarithmic;
  // On a logarithmic axis sticks rise from the lower edge, on a linear one from the value 0.
  const double base = logarithmic ? 0.0 : values.offset(0.0);
  const QColor color = drawColor();

  const std::int64_t last = points_.upperBound(keys.upper());
  std::int64_t begin = points_.lowerBound(keys.lower());
  for (int column = 0; column < width && begin < last; ++column) {
    const std::int64_t end =
        column == width - 1 ? last
                            : std::clamp(points_.lowerBound(keys.valueAt(column + 1)), begin, last);
    const ValueExtrema extrema = points_.yExtrema(begin, end);
    begin = end;
    if (extrema.empty()) continue;
    double low;
    double high;
    if (logarithmic) {
      if (!(extrema.maximum > 0)) continue;
      low = 0.0;
      high = values.offset(extrema.maximum);
    } else {
      low = std::min(base, values.offset(extrema.minimum));
      high = std::max(base, values.offset(extrema.maximum));
    }
    low = std::max(low, 0.0);
    high = std::min(high, static_cast<double>(height));
    if (!(high > low)) continue;
    const int lowRow = static_cast<int>(low);
    const int highRow = std::min(static_cast<int>(std::ceil(high)) - 1, height - 1);
    painter->fillRect(QRect(area.left() + column, area.bottom() - highRow, 1, highRow - lowRow + 1),
                      color);
  }
}

void SeriesPlottable::drawPoints(QCPPainter* painter, const QRect& area) {
  const int width = area.width();
  const int height = area.height();
  const AxisPixels keys(*mKeyAxis, width);
  const AxisPixels values(*mValueAxis, height);

  // Each point's square is drawn over the squares of earlier points, and a pixel hit again keeps
  // the square of its first hit. So a plot pixel shows the square, among those whose centre lies
  // within kSymbolSize / 2 of it, whose centre was hit last for the first time: its outline if
  // that centre is exactly kSymbolSize / 2 away, else its fill. Ranking the pixels by first hit
  // and taking maxima over 9 x 9 and 7 x 7 windows gives the picture in O(pixels) after one
  // cheap pass over the points, however many squares overlap.
  const int half = kSymbolSize / 2;
  const std::size_t rankWidth = static_cast<std::size_t>(width + 2 * half);
  const std::size_t rankCells = rankWidth * static_cast<std::size_t>(height + 2 * half);
  ranks_.assign(rankCells + 1, 0);  // the last one takes the points off the value axis
  const std::int64_t begin = points_.lowerBound(keys.lower());
  const std::int64_t end = points_.upperBound(keys.upper());
  const std::uint32_t hits = keys.withScale([&](auto keyScale) {
    return values.withScale([&](auto valueScale) {
      return rankPointPixels(points_, begin, end, keyScale, valueScale, width, height,
                             ranks_.data(), static_cast<std::uint32_t>(half * rankWidth + half),
                             static_cast<std::uint32_t>(rankWidth),
                             static_cast<std::uint32_t>(rankCells));
    });
  });
  if (hits == (ranks_.back() != 0 ? 1u : 0u)) return;  // no pixel hit

  // The squares go into an image of the plot area, drawn once: the series' transparency applies
  // to the image as a whole.
  if (pointLayer_.size() != area.size())
    pointLayer_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
  const QColor opaque = color_.toRgb();
  const QRgb fill = qPremultiply(opaque.rgba());
  const QRgb outline = qPremultiply(qRgba(0, 0, 0, opaque.alpha()));
  paintSquares(ImagePixels(pointLayer_), ranks_.data(), rankWidth, fill, outline);
  painter->setOpacity((100 - transparency_) / 100.0);
  painter->drawImage(area.topLeft(), pointLayer_);
}

QImage SeriesPlottable::pointSymbol() const {
  QImage symbol(kSymbolSize, kSymbolSize, QImage::Format_ARGB32_Premultiplied);
  symbol.fill(Qt::transparent);
  QPainter p(&symbol);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  QColor outline(Qt::black);
  outline.setAlpha(drawColor().alpha());
  p.fillRect(symbol.rect(), outline);
  p.fillRect(symbol.rect().adjusted(1, 1, -1, -1), drawColor());
  return symbol;
}

void SeriesPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
  if (transparency_ >= 100) return;
  const QPoint centre = rect.center().toPoint();
  if (style_ == SeriesStyle::Sticks) {
    const int height = static_cast<int>(rect.height());
    painter->fillRect(QRect(centre.x() - 1, centre.y() - height / 2, 2, height), drawColor());
  } else {
    const int half = kSymbolSize / 2;
    painter->drawImage(QPoint(centre.x() - half, centre.y() - half), pointSymbol());
  }
}

}  // namespace nelvo
