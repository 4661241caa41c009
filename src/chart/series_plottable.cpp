#include "chart/series_plottable.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace nelvo {
namespace {

constexpr int kSymbolSize = 9;  // point square, outline included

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

  double lower() const { return lower_; }
  double upper() const { return upper_; }
  double offset(double v) const {
    if (log_)
      return v > 0 ? (std::log(v) - logLower_) * scale_ : std::numeric_limits<double>::quiet_NaN();
    return (v - lower_) * scale_;
  }
  // The value at a pixel offset.
  double valueAt(double offset) const {
    if (log_) return std::exp(logLower_ + offset / scale_);
    return lower_ + offset / scale_;
  }
  // The pixel (0 .. pixels-1) holding an offset in [0, pixels]; the upper limit itself belongs to
  // the last pixel.
  int pixelOf(double offset) const { return std::min(static_cast<int>(offset), pixels_ - 1); }

 private:
  bool log_;
  double lower_;
  double upper_;
  double logLower_ = 0;
  double scale_;
  int pixels_;
};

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

void SeriesPlottable::stampSquare(int x, int y, QRgb fill, QRgb outline) {
  const int half = kSymbolSize / 2;
  const int width = pointLayer_.width();
  const int height = pointLayer_.height();
  uchar* bits = pointLayer_.bits();
  const qsizetype stride = pointLayer_.bytesPerLine();
  auto line = [&](int row) { return reinterpret_cast<QRgb*>(bits + row * stride); };
  if (x >= half && x < width - half && y >= half && y < height - half) {
    std::fill_n(line(y - half) + x - half, kSymbolSize, outline);
    for (int row = y - half + 1; row < y + half; ++row) {
      QRgb* pixel = line(row) + x - half;
      pixel[0] = outline;
      std::fill_n(pixel + 1, kSymbolSize - 2, fill);
      pixel[kSymbolSize - 1] = outline;
    }
    std::fill_n(line(y + half) + x - half, kSymbolSize, outline);
    return;
  }
  // Cut by the plot's edge.
  for (int row = std::max(y - half, 0); row <= std::min(y + half, height - 1); ++row) {
    QRgb* pixels = line(row);
    const bool edgeRow = row == y - half || row == y + half;
    for (int column = std::max(x - half, 0); column <= std::min(x + half, width - 1); ++column)
      pixels[column] = edgeRow || column == x - half || column == x + half ? outline : fill;
  }
}

void SeriesPlottable::drawPoints(QCPPainter* painter, const QRect& area) {
  const int width = area.width();
  const int height = area.height();
  const AxisPixels keys(*mKeyAxis, width);
  const AxisPixels values(*mValueAxis, height);

  // The squares are stamped into an image of the plot area, later ones over earlier ones, which
  // is drawn once: far cheaper than a painter call per square when hundreds of thousands of
  // pixels are occupied. The series' transparency applies to the image as a whole.
  if (pointLayer_.size() != area.size())
    pointLayer_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
  pointLayer_.fill(Qt::transparent);
  const QColor opaque = color_.toRgb();
  const QRgb fill = qPremultiply(opaque.rgba());
  const QRgb outline = qPremultiply(qRgba(0, 0, 0, opaque.alpha()));

  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  occupied_.assign((pixels + 63) / 64, 0);
  const std::int64_t last = points_.upperBound(keys.upper());
  for (std::int64_t i = points_.lowerBound(keys.lower()); i < last; ++i) {
    const ChartPoint& p = points_.at(i);
    const double offset = values.offset(p.y);
    if (!(offset >= 0.0 && offset <= height)) continue;  // also NaN: not on a logarithmic axis
    const int x = keys.pixelOf(keys.offset(p.x));
    const int y = height - 1 - values.pixelOf(offset);  // image rows run downwards
    const std::size_t bit =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    std::uint64_t& word = occupied_[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if (word & mask) continue;
    word |= mask;
    stampSquare(x, y, fill, outline);
  }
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
