#pragma once

#include <qcustomplot.h>

namespace nelvo {

// A ring drawn around one point of a chart, in plot coordinates, on the plot's overlay layer: it
// follows zooms and scrolls, and showing, moving or hiding it redraws the overlay alone, never
// the series.
class PointMarker {
 public:
  explicit PointMarker(QCustomPlot& plot);

  void show(double x, double y);
  void hide();
  bool isShown() const;
  // The marked point; meaningless while hidden.
  QPointF position() const;

 private:
  void redraw();

  QCustomPlot& plot_;
  QCPItemTracer* ring_;  // owned by the plot
};

}  // namespace nelvo
