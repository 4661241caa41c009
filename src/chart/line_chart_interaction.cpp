// LineChart: the gestures' host, the keyboard twins of the gestures, and reading points off the
// chart.
#include "chart/line_chart.h"
#include "chart/series_plottable.h"

namespace nelvo {

// ---- gestures ----

bool LineChart::isOnLegend(QPointF pos) const {
  // While no legend is laid out, no position counts as being on it.
  return layoutHasLegend_ && legend->outerRect().contains(pos.toPoint());
}

int LineChart::legendItemUnder(QPointF pos) const {
  return legendItemAt(pos.toPoint());
}

// Only the first zoom, scroll or wheel step since the last undo saves anything, so a chain of them
// undoes back to the scales before the first one.
void LineChart::saveScalesOnce() {
  if (savedScales_) return;
  savedScales_ =
      SavedScales{{leftScale_.automaticMinimum, leftScale_.automaticMaximum, yAxis->range()},
                  {bottomScale_.automaticMinimum, bottomScale_.automaticMaximum, xAxis->range()}};
}

void LineChart::undoZoom() {
  if (savedScales_) {
    leftScale_ = savedScales_->left;
    bottomScale_ = savedScales_->bottom;
    // The automatic switches come back together with the ranges; the replot below then recomputes
    // the limits that are automatic again.
    yAxis->setRange(savedScales_->left.range);
    xAxis->setRange(savedScales_->bottom.range);
    savedScales_.reset();
  }
  // Emitted even when nothing was saved, as the header promises for every call.
  emit zoomUndone();
  replot();
}

void LineChart::setZoomAllowed(bool allowed) {
  gestures_->setZoomAllowed(allowed);
}

bool LineChart::isZoomAllowed() const {
  return gestures_->isZoomAllowed();
}

void LineChart::mousePressEvent(QMouseEvent* event) {
  gestures_->press(event);
}

// Without this, the second click of a quick double click would start no gesture.
void LineChart::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press like any other.
  gestures_->press(event);
}

void LineChart::mouseMoveEvent(QMouseEvent* event) {
  gestures_->move(event);
}

void LineChart::mouseReleaseEvent(QMouseEvent* event) {
  gestures_->release(event);
}

void LineChart::wheelEvent(QWheelEvent* event) {
  gestures_->wheel(event);
}

void LineChart::leaveEvent(QEvent* event) {
  // The base handler runs first, then listeners hear that the pointer left.
  QCustomPlot::leaveEvent(event);
  emit pointerLeft();
}

void LineChart::scrollBottomAxis(double share) {
  gestures_->scrollBottomBy(share);
}

bool LineChart::zoomBottomAxis(double factor) {
  return gestures_->zoomBottomBy(factor);
}

void LineChart::showBottomRange(double minimum, double maximum) {
  // Only a bottom axis with both limits manual is moved; setAxisLimits() checks minimum < maximum
  // and keeps the limits manual, and savedScales_ is left alone, so undoZoom() still returns to
  // the scales from before the zoom.
  if (bottomScale_.automaticMinimum || bottomScale_.automaticMaximum) return;
  setAxisLimits(ChartAxisId::Bottom, minimum, maximum);
}

// ---- reading points off the chart ----

std::optional<ChartPointHit> LineChart::nearestPoint(QPoint widgetPos) {
  std::vector<HitSeries> drawn;
  for (std::size_t i = 0; i < series_.size(); ++i) {
    SeriesPlottable* s = series_[i];
    // Series that are unlisted, fully transparent or empty are skipped, so only points that are
    // actually drawn can be hit; prepare() is called before their points are searched, as it is
    // before a draw.
    if (!s->isListedInLegend() || s->transparency() >= 100 || s->points().empty()) continue;
    s->points().prepare();
    // The series' own index i is stored, so a hit names the series rather than its place among the
    // drawn ones.
    drawn.push_back({static_cast<int>(i), s->style(), &s->points()});
  }
  return pointAt(drawn, *xAxis, *yAxis, widgetPos);
}

std::optional<QPointF> LineChart::axisCoordinatesAt(QPoint widgetPos) const {
  // A position outside the axis rectangle (on an axis, the title or the legend) gives no
  // coordinates.
  if (!xAxis->axisRect()->rect().contains(widgetPos)) return std::nullopt;
  return QPointF(xAxis->pixelToCoord(widgetPos.x()), yAxis->pixelToCoord(widgetPos.y()));
}

void LineChart::showMarker(double x, double y) {
  marker_->show(x, y);
}

void LineChart::hideMarker() {
  marker_->hide();
}

bool LineChart::isMarkerShown() const {
  return marker_->isShown();
}

QPointF LineChart::markerPosition() const {
  return marker_->position();
}

}  // namespace nelvo
