/*
 * Turns mouse and wheel events into axis changes. press records where a click or drag starts and
 * picks Zoom or Scroll. move draws the zoom rectangle or scrolls; release ends the drag, zooming,
 * asking for undo or reporting a click. All limits go through GestureHost, with saveScalesOnce
 * before the first setManualRange. The rectangle lives on the "overlay" layer, so redrawing it
 * replots only that layer.
 */
#include "chart/chart_gestures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace nelvo {
namespace {

constexpr double kGestureThreshold = 16;  // pixels a zoom drag must exceed in both directions
constexpr double kWheelShare = 0.03;      // share of the value axis's span per wheel notch
constexpr double kWheelNotch = 120;       // angle delta of one wheel notch
const QColor kZoomRectangleColor(192, 192, 192);  // silver

// The range moved by a share of its span; on a logarithmic axis the share of its span in
// logarithmic units, so the range keeps its ratio.
QCPRange shifted(const QCPAxis& axis, const QCPRange& range, double share) {
  if (axis.scaleType() == QCPAxis::stLogarithmic) {
    // Example: 1..100 shifted by 0.03 multiplies both limits by 100^0.03 ≈ 1.148, giving about
    // 1.148..114.8, still a ratio of 100.
    const double factor = std::pow(range.upper / range.lower, share);
    return QCPRange(range.lower * factor, range.upper * factor);
  }
  const double offset = range.size() * share;
  return QCPRange(range.lower + offset, range.upper + offset);
}

}  // namespace

ChartGestures::ChartGestures(QCustomPlot& plot, GestureHost& host)
    : QObject(&plot), plot_(plot), host_(host) {
  zoomRectangle_ = new QCPItemRect(&plot);
  zoomRectangle_->setLayer(QStringLiteral("overlay"));
  zoomRectangle_->setClipToAxisRect(false);
  zoomRectangle_->setSelectable(false);
  // Absolute positions let the drag's widget pixel positions go into the corners unconverted.
  zoomRectangle_->topLeft->setType(QCPItemPosition::ptAbsolute);
  zoomRectangle_->bottomRight->setType(QCPItemPosition::ptAbsolute);
  zoomRectangle_->setPen(QPen(kZoomRectangleColor, 0));
  zoomRectangle_->setBrush(Qt::NoBrush);
  zoomRectangle_->setVisible(false);
}

bool ChartGestures::isInPlotAreaOrOnAxis(QPointF pos) const {
  const QCPAxisRect* plotArea = plot_.xAxis->axisRect();
  const QRectF plot(plotArea->rect());
  const QRectF outer(plotArea->outerRect());
  const double x = pos.x();
  const double y = pos.y();
  const bool withinX = x >= plot.left() && x <= plot.right();
  const bool withinY = y >= plot.top() && y <= plot.bottom();
  // The axis strips count only beside the plot area, so the outer rect's corner below and left of
  // it is rejected.
  const bool onLeftAxis = withinY && x >= outer.left() && x < plot.left();
  const bool onBottomAxis = withinX && y > plot.bottom() && y <= outer.bottom();
  return (withinX && withinY) || onLeftAxis || onBottomAxis;
}

void ChartGestures::press(QMouseEvent* event) {
  event->accept();
  const QPointF pos = event->position();
  const int item = host_.legendItemUnder(pos);
  // A legend item takes any button before the drag logic, so pressing it never starts a zoom or
  // scroll.
  if (item >= 0) {
    emit legendItemPressed(item);
    return;
  }
  if (host_.isOnLegend(pos) || !isInPlotAreaOrOnAxis(pos)) return;
  // A second button pressed during a drag is ignored, keeping the drag's start and saved ranges.
  if (drag_ != Drag::None) return;
  // Set even when zoom is off, so a left click still reports clicked though no drag starts.
  if (event->button() == Qt::LeftButton) clickStart_ = pos;
  if (event->button() == Qt::LeftButton && zoomAllowed_) {
    drag_ = Drag::Zoom;
  } else if (event->button() == Qt::RightButton) {
    drag_ = Drag::Scroll;
    // Each scroll move shifts from these ranges at the press, so moves do not accumulate.
    dragStartBottom_ = plot_.xAxis->range();
    dragStartLeft_ = plot_.yAxis->range();
  } else {
    return;
  }
  dragStart_ = pos;
}

void ChartGestures::move(QMouseEvent* event) {
  event->accept();
  if (drag_ == Drag::Zoom)
    updateZoomRectangle(event->position());
  else if (drag_ == Drag::Scroll)
    scrollTo(event->position());
  else
    emit hovered(event->position());
}

void ChartGestures::release(QMouseEvent* event) {
  event->accept();
  // The click test is independent of the drag, so one left release can emit clicked and still end
  // a zoom drag.
  if (event->button() == Qt::LeftButton && clickStart_) {
    const QPointF start = *clickStart_;
    clickStart_.reset();
    if ((event->position() - start).manhattanLength() < QApplication::startDragDistance())
      emit clicked(event->position());
  }
  if (drag_ == Drag::Zoom && event->button() == Qt::LeftButton) {
    drag_ = Drag::None;
    hideZoomRectangle();
    const QPointF end = event->position();
    const double dx = end.x() - dragStart_.x();
    const double dy = end.y() - dragStart_.y();
    // Both sides must exceed 16 pixels: a 40 x 10 drag does nothing, a 40 x 20 one acts.
    if (!zoomAllowed_ || std::fabs(dx) <= kGestureThreshold || std::fabs(dy) <= kGestureThreshold)
      return;
    // Only x picks the direction: a drag ending left of its start asks for undo however it moved
    // vertically.
    if (dx > 0)
      zoomTo(dragStart_, end);
    else
      emit undoRequested();
  } else if (drag_ == Drag::Scroll && event->button() == Qt::RightButton) {
    drag_ = Drag::None;
  }
}

void ChartGestures::wheel(QWheelEvent* event) {
  event->accept();
  // Example: a delta of 240 is 2 notches, shifting by 6 % of the span; a fine delta of 60 shifts
  // by 1.5 %.
  const double notches = event->angleDelta().y() / kWheelNotch;
  // A horizontal-only turn changes nothing and saves no undo step.
  if (notches == 0) return;
  host_.saveScalesOnce();
  host_.setManualRange(ChartAxisId::Left,
                       shifted(*plot_.yAxis, plot_.yAxis->range(), kWheelShare * notches));
  host_.requestReplot();
}

void ChartGestures::scrollBottomBy(double share) {
  host_.saveScalesOnce();
  host_.setManualRange(ChartAxisId::Bottom, shifted(*plot_.xAxis, plot_.xAxis->range(), share));
  // Setting the left axis to its own range makes both axes manual, as a right drag leaves them.
  host_.setManualRange(ChartAxisId::Left, plot_.yAxis->range());
  emit scrolled();
  host_.requestReplot();
}

bool ChartGestures::zoomBottomBy(double factor) {
  // The negated comparison rejects NaN as well as zero and negative factors.
  if (!zoomAllowed_ || !(factor > 0) || !std::isfinite(factor)) return false;
  const QCPRange range = plot_.xAxis->range();
  // Example: 0..100 with factor 2 gives half 25 around centre 50, so 25..75.
  const double half = range.size() / 2 / factor;
  const QCPRange bottom(range.center() - half, range.center() + half);
  if (!QCPRange::validRange(bottom)) return false;
  host_.saveScalesOnce();
  host_.setManualRange(ChartAxisId::Bottom, bottom);
  emit zoomed();
  plot_.replot();
  return true;
}

void ChartGestures::updateZoomRectangle(QPointF to) {
  // If zoom is turned off mid-drag, the rectangle stops following; release hides it.
  if (!zoomAllowed_) return;
  zoomRectangle_->topLeft->setCoords(std::min(dragStart_.x(), to.x()),
                                     std::min(dragStart_.y(), to.y()));
  zoomRectangle_->bottomRight->setCoords(std::max(dragStart_.x(), to.x()),
                                         std::max(dragStart_.y(), to.y()));
  zoomRectangle_->setVisible(true);
  plot_.layer(QStringLiteral("overlay"))->replot();
}

void ChartGestures::hideZoomRectangle() {
  zoomRectangle_->setVisible(false);
  plot_.layer(QStringLiteral("overlay"))->replot();
}

void ChartGestures::zoomTo(QPointF from, QPointF to) {
  QCPAxis& bottomAxis = *plot_.xAxis;
  QCPAxis& leftAxis = *plot_.yAxis;
  // The rectangle is clipped to the plot area: a drag that starts on an axis zooms into the plot.
  const QRect plot = bottomAxis.axisRect()->rect();
  const auto clampX = [&](double x) {
    // left + width is used because QRect::right() lies one pixel short of the edge.
    return std::clamp(x, double(plot.left()), double(plot.left() + plot.width()));
  };
  const auto clampY = [&](double y) {
    return std::clamp(y, double(plot.top()), double(plot.top() + plot.height()));
  };
  const QCPRange bottom(bottomAxis.pixelToCoord(clampX(std::min(from.x(), to.x()))),
                        bottomAxis.pixelToCoord(clampX(std::max(from.x(), to.x()))));
  // Pixel y grows downwards, so the larger y gives the lower value limit.
  const QCPRange left(leftAxis.pixelToCoord(clampY(std::max(from.y(), to.y()))),
                      leftAxis.pixelToCoord(clampY(std::min(from.y(), to.y()))));
  // A rectangle clamped flat, or giving NaN limits, changes nothing.
  if (!(bottom.lower < bottom.upper) || !(left.lower < left.upper)) return;
  host_.saveScalesOnce();
  host_.setManualRange(ChartAxisId::Bottom, bottom);
  host_.setManualRange(ChartAxisId::Left, left);
  emit zoomed();
  plot_.replot();
}

void ChartGestures::scrollTo(QPointF pos) {
  const QRect plot = plot_.xAxis->axisRect()->rect();
  // An empty plot area would divide by zero below.
  if (plot.width() <= 0 || plot.height() <= 0) return;
  // The content follows the mouse: moving right shows smaller x, moving down larger values.
  const QCPRange bottom =
      shifted(*plot_.xAxis, dragStartBottom_, -(pos.x() - dragStart_.x()) / plot.width());
  const QCPRange left =
      shifted(*plot_.yAxis, dragStartLeft_, (pos.y() - dragStart_.y()) / plot.height());
  // A move that leaves both ranges unchanged emits nothing and saves no undo step.
  if (bottom == plot_.xAxis->range() && left == plot_.yAxis->range()) return;
  host_.saveScalesOnce();
  host_.setManualRange(ChartAxisId::Bottom, bottom);
  host_.setManualRange(ChartAxisId::Left, left);
  emit scrolled();
  host_.requestReplot();
}

}  // namespace nelvo
