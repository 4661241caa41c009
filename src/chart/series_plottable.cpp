#include "chart/series_plottable.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "chart/axis_pixels.h"

namespace nelvo {
namespace {

constexpr int kSymbolSize = 9;  // point square, outline included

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

// The loops of paintSquares, apart so that their arrays are known not to overlap and they
// become vector instructions; compiled twice, the wider vectors chosen at run time where the
// processor has them (plainly under the sanitizers, where speed does not matter and whose
// instrumented run-time choice would run before the sanitizer has started).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__x86_64__)
#define NELVO_VECTOR_LOOP
#elif defined(__clang__)
#define NELVO_VECTOR_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define NELVO_VECTOR_LOOP __attribute__((target_clones("avx2", "default"), optimize("O3")))
#endif

// in[x] and all[x]: the maxima of rows 1..7 and 0..8 of column x of the 9 rows at `rows`.
NELVO_VECTOR_LOOP void columnMaxima(const std::uint32_t* __restrict rows, std::size_t stride,
                                    std::size_t n, std::uint32_t* __restrict in,
                                    std::uint32_t* __restrict all) {
  for (std::size_t x = 0; x < n; ++x) {
    const std::uint32_t* r = rows + x;
    const std::uint32_t m = std::max(
        std::max(std::max(r[1 * stride], r[2 * stride]), std::max(r[3 * stride], r[4 * stride])),
        std::max(std::max(r[5 * stride], r[6 * stride]), r[7 * stride]));
    in[x] = m;
    all[x] = std::max(m, std::max(r[0], r[8 * stride]));
  }
}

// out[x] = max(a[x], a[x + distance]) for x < n.
NELVO_VECTOR_LOOP void pairMaxima(const std::uint32_t* __restrict a, std::size_t distance,
                                  std::size_t n, std::uint32_t* __restrict out) {
  for (std::size_t x = 0; x < n; ++x) out[x] = std::max(a[x], a[x + distance]);
}

// The pixels of one image row from the maxima over 1, 2 and 4 columns of the window's inner 7 and
// all 9 rows.
NELVO_VECTOR_LOOP void squarePixels(const std::uint32_t* __restrict in,
                                    const std::uint32_t* __restrict in2,
                                    const std::uint32_t* __restrict in4,
                                    const std::uint32_t* __restrict all,
                                    const std::uint32_t* __restrict all4, std::size_t n, QRgb fill,
                                    QRgb outline, QRgb* __restrict out) {
  for (std::size_t x = 0; x < n; ++x) {
    const std::uint32_t m7 = std::max(std::max(in4[x + 1], in2[x + 5]), in[x + 7]);
    const std::uint32_t m9 = std::max(std::max(all4[x], all4[x + 4]), all[x + 8]);
    out[x] = m9 == 0 ? 0u : m9 == m7 ? fill : outline;
  }
}

// Writes every pixel of the image from the first-hit ranks of its pixels (0 for none), held
// row by row, rankWidth apart, with kSymbolSize / 2 columns and rows of zeros on every side: the
// outline where the highest rank of the 9 x 9 window centred there lies on the window's border,
// the fill where it lies inside, transparent where the window holds no hit.
void paintSquares(const ImagePixels& image, const std::uint32_t* ranks, std::size_t rankWidth,
                  QRgb fill, QRgb outline) {
  static_assert(kSymbolSize == 9, "the window maxima below are written out for 9 x 9 squares");
  std::vector<std::uint32_t> scratch(6 * rankWidth);
  std::uint32_t* const in = scratch.data();
  std::uint32_t* const all = in + rankWidth;
  std::uint32_t* const in2 = all + rankWidth;
  std::uint32_t* const all2 = in2 + rankWidth;
  std::uint32_t* const in4 = all2 + rankWidth;
  std::uint32_t* const all4 = in4 + rankWidth;
  for (int y = 0; y < image.height; ++y) {
    columnMaxima(ranks + static_cast<std::size_t>(y) * rankWidth, rankWidth, rankWidth, in, all);
    pairMaxima(in, 1, rankWidth - 1, in2);
    pairMaxima(all, 1, rankWidth - 1, all2);
    pairMaxima(in2, 2, rankWidth - 3, in4);
    pairMaxima(all2, 2, rankWidth - 3, all4);
    squarePixels(in, in2, in4, all, all4, static_cast<std::size_t>(image.width), fill, outline,
                 reinterpret_cast<QRgb*>(image.bits + y * image.stride));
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
  // and taking maxima over 9 x 9 and 7 x 7 windows gives the picture in O(pixels).
  static_assert(kSymbolSize == 2 * PointPixelRanks::kMargin + 1);
  if (!pixelRanks_.rank(points_, keys, values, ranks_)) return;  // no pixel hit
  const std::size_t rankWidth = static_cast<std::size_t>(width + kSymbolSize - 1);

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
