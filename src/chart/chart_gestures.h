#pragma once

#include <qcustomplot.h>

#include <QObject>
#include <QPointF>
#include <optional>

#include "chart/chart_axis_id.h"

class QMouseEvent;
class QWheelEvent;

namespace nelvo {

// What the gestures need from the chart they drive, beyond its axes.
class GestureHost {
 public:
  // The legend item (0 = first series row) under a widget position; -1 on the title, elsewhere or
  // while no legend is drawn.
  virtual int legendItemUnder(QPointF pos) const = 0;
  // Whether a widget position lies on the drawn legend, its title included.
  virtual bool isOnLegend(QPointF pos) const = 0;
  // Saves the scales of both axes for undo, unless some are saved since the last undo.
  virtual void saveScalesOnce() = 0;
  // Sets an axis's limits and makes both of its limits manual.
  virtual void setManualRange(ChartAxisId id, const QCPRange& range) = 0;
  // Asks for a replot at the next turn of the event loop.
  virtual void requestReplot() = 0;

 protected:
  ~GestureHost() = default;
};

// The mouse gestures of a chart, apart from its drawing:
//  - left drag over more than 16 x 16 pixels from the plot area or an axis, released to the right:
//    zoom to the rectangle (zoomed(), then a replot); released to the left: undoRequested(); both
//    only while zoom is allowed, which also governs the silver rectangle shown while dragging;
//  - right drag: both axes follow the mouse (scrolled() after every move that changed the limits);
//  - wheel: shifts the left axis by 3 % of its span per notch (no signal);
//  - any button on a legend item: legendItemPressed(item), never a zoom or scroll;
//  - a mouse move while no drag runs: hovered(pos); a left press and release in the plot area or
//    on an axis, less than the system's drag distance apart: clicked(pos), besides what the press
//    and release do otherwise.
// Keyboard twins: scrollBottomBy() and zoomBottomBy().
// Every change of limits saves the scales for undo first (GestureHost::saveScalesOnce).
class ChartGestures : public QObject {
  Q_OBJECT

 public:
  ChartGestures(QCustomPlot& plot, GestureHost& host);

  void setZoomAllowed(bool allowed) { zoomAllowed_ = allowed; }
  bool isZoomAllowed() const { return zoomAllowed_; }

  void press(QMouseEvent* event);
  void move(QMouseEvent* event);
  void release(QMouseEvent* event);
  void wheel(QWheelEvent* event);

  // Shifts the bottom axis by a share of its width (positive: towards larger x) and makes both
  // axes manual, as a right drag along x does: scrolled(), replot requested.
  void scrollBottomBy(double share);
  // Narrows the bottom axis around its middle by a factor (2: half the width; 0.5: twice) and
  // makes it manual, as a zoom drag does for its axes: zoomed(), then a replot; the left axis is
  // left as it is. Only while zoom is allowed; returns false and changes nothing otherwise, or for
  // a factor that is not positive and finite or a range the axis cannot show.
  bool zoomBottomBy(double factor);

 signals:
  void zoomed();
  void scrolled();
  void undoRequested();
  void legendItemPressed(int item);
  void hovered(QPointF pos);
  void clicked(QPointF pos);

 private:
  enum class Drag { None, Zoom, Scroll };

  bool isInPlotAreaOrOnAxis(QPointF pos) const;
  void scrollTo(QPointF pos);
  void zoomTo(QPointF from, QPointF to);
  void updateZoomRectangle(QPointF to);
  void hideZoomRectangle();

  QCustomPlot& plot_;
  GestureHost& host_;
  bool zoomAllowed_ = true;
  QCPItemRect* zoomRectangle_ = nullptr;  // owned by the plot
  Drag drag_ = Drag::None;
  QPointF dragStart_;
  QCPRange dragStartBottom_;
  QCPRange dragStartLeft_;
  std::optional<QPointF> clickStart_;  // a left press that may become a click
};

}  // namespace nelvo
