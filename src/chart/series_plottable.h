#pragma once

#include <qcustomplot.h>

#include <QColor>
#include <QImage>
#include <cstdint>
#include <vector>

#include "chart/point_pixel_ranks.h"
#include "chart/point_store.h"
#include "chart/series_style.h"

namespace nelvo {

// One series of a LineChart. Its cost per draw depends on the plot's pixels, not on its points:
// sticks draw one vertical line per pixel column, from the plot's base to the column's extreme
// values (found in O(log n) by the store's pyramid); points rank the pixels by first hit
// (PointPixelRanks) and draw their squares from window maxima.
// The legend text is the plottable's name().
class SeriesPlottable : public QCPAbstractPlottable {
  Q_OBJECT

 public:
  SeriesPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, SeriesStyle style, QColor color);

  SeriesStyle style() const { return style_; }
  PointStore& points() { return points_; }
  const PointStore& points() const { return points_; }
  // 0 opaque .. 100 invisible.
  int transparency() const { return transparency_; }
  void setTransparency(int percent) { transparency_ = percent; }
  bool isListedInLegend() const { return listedInLegend_; }
  void setListedInLegend(bool listed) { listedInLegend_ = listed; }
  // The series colour with the transparency applied.
  QColor drawColor() const;

  double selectTest(const QPointF& pos, bool onlySelectable,
                    QVariant* details = nullptr) const override;
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  QRect clipRect() const override;
  void draw(QCPPainter* painter) override;
  void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

 private:
  void drawSticks(QCPPainter* painter, const QRect& area);
  void drawPoints(QCPPainter* painter, const QRect& area);
  QImage pointSymbol() const;

  SeriesStyle style_;
  QColor color_;
  int transparency_ = 0;
  bool listedInLegend_ = false;
  PointStore points_;
  PointPixelRanks pixelRanks_;
  std::vector<std::uint32_t> ranks_;  // plot pixels by first hit while drawing points
  QImage pointLayer_;                 // the plot area's squares while drawing points
};

}  // namespace nelvo
