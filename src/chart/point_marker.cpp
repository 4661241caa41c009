/*
 * Keeps one circular tracer on the plot's overlay layer, placed in axis coordinates and hidden
 * until show(); show() and hide() change it and redraw that layer alone, so the series are not
 * drawn again.
 */
#include "chart/point_marker.h"

namespace nelvo {
namespace {

constexpr double kRingPixels = 13;  // wider than a point's 9 x 9 square

}  // namespace

PointMarker::PointMarker(QCustomPlot& plot) : plot_(plot), ring_(new QCPItemTracer(&plot)) {
  ring_->setLayer(QStringLiteral("overlay"));
  ring_->setSelectable(false);
  ring_->setStyle(QCPItemTracer::tsCircle);
  ring_->setSize(kRingPixels);
  ring_->setPen(QPen(Qt::black, 2));
  ring_->setBrush(Qt::NoBrush);
  // Tying the position to the plot's axes keeps the ring on its point when the axes are zoomed or
  // scrolled.
  ring_->position->setAxes(plot.xAxis, plot.yAxis);
  ring_->setVisible(false);
}

void PointMarker::show(double x, double y) {
  ring_->position->setCoords(x, y);
  ring_->setVisible(true);
  redraw();
}

void PointMarker::hide() {
  // Hiding an already hidden ring returns early and skips the redraw.
  if (!ring_->visible()) return;
  ring_->setVisible(false);
  redraw();
}

bool PointMarker::isShown() const {
  return ring_->visible();
}

QPointF PointMarker::position() const {
  return ring_->position->coords();
}

void PointMarker::redraw() {
  plot_.layer(QStringLiteral("overlay"))->replot();
}

}  // namespace nelvo
