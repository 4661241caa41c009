#pragma once

#include <qcustomplot.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chart/chart_axis_id.h"
#include "chart/chart_gestures.h"

namespace nelvo {

enum class SeriesStyle {
  Sticks,  // one vertical 1-pixel line per point, from the plot's base up to the value
  Points,  // a 9 x 9 filled square with a black outline per point, not joined
};

class SeriesPlottable;
class SeriesFill;
class AxisCaption;

// A chart of point series on a bottom (x) axis and a left (value) axis, with a two-line title,
// a legend at the right of the plot and mouse gestures (ChartGestures):
//  - left drag over more than 16 x 16 pixels, released to the right: zoom to the rectangle
//    (zoomed()); released to the left: undo zoom (zoomUndone()); only while zoom is allowed;
//  - right drag: scrolls both axes (scrolled() after every move that changed the limits);
//  - wheel: shifts the left axis by 3 % of its span per notch (no signal);
//  - any button on a legend item: legendItemPressed(item), never a zoom or scroll.
// Automatic axis limits are recomputed at every replot and every renderImage() from all series,
// listed in the legend or not, transparent or not.
// Tick labels are written as "0.###" in QLocale() and then passed through the label hook.
class LineChart : public QCustomPlot, private GestureHost {
  Q_OBJECT

 public:
  explicit LineChart(QWidget* parent = nullptr);
  ~LineChart() override;

  // Series are created in order and live as long as the chart. Returns the new series' index,
  // counting from 0. An invalid index given to the series functions below is ignored (getters
  // return 0, an empty text or false).
  int addSeries(SeriesStyle style, QColor color);
  int seriesCount() const;
  // Removes every point and zeroes the undrawable count; the transparency, legend text and
  // listing are kept.
  void clearSeries(int index);
  // Amortised O(1), no allocation per point. Points normally come in ascending x; points out of
  // order are accepted and sorted (stably) before the next draw. A point no axis range can show
  // (a coordinate that is NaN, infinite or of magnitude 1E249 or more) is not stored: it is
  // counted by undrawablePointCount() instead.
  void addPoint(int index, double x, double y);
  // Hands the points gathered in fill (on any thread, SeriesFill) to the series in O(1), in
  // place of the series' points, which go back into fill with their undrawable count; the series
  // then counts fill's undrawable points. Call on the chart's thread; fill need not be prepared.
  void adoptPoints(int index, SeriesFill& fill);
  // The points stored for drawing, undrawable ones not included.
  std::int64_t pointCount(int index) const;
  // The points given to addPoint() since the series' last clear that could not be stored for
  // drawing; of one series, or of all of them.
  std::int64_t undrawablePointCount(int index) const;
  std::int64_t undrawablePointCount() const;
  void setSeriesLegendText(int index, const QString& text);
  QString seriesLegendText(int index) const;
  void setSeriesListedInLegend(int index, bool listed);
  bool isSeriesListedInLegend(int index) const;
  // 0 opaque .. 100 invisible (the series and its legend symbol; the legend text stays).
  // Values outside 0..100 are clamped.
  void setSeriesTransparency(int index, int percent);
  int seriesTransparency(int index) const;

  // Title of two lines (line 0 or 1); an empty line 1 takes no room. Other line numbers are
  // ignored. A hidden title takes no room.
  void setTitleLine(int line, const QString& text);
  QString titleLine(int line) const;
  void setTitleVisible(bool visible);
  bool isTitleVisible() const;

  // Legend at the right of the plot: the bold title row, then one row per listed series in series
  // order, at most maxRows rows (negative counts as 0). Drawn only while it has a series row.
  void setLegendTitle(const QString& title);
  QString legendTitle() const;
  void setLegendMaxRows(int maxRows);
  int legendMaxRows() const;
  // The legend item (0 = first series row) under a widget position, as laid out by the last
  // replot or render; -1 on the title, elsewhere or while no legend is drawn.
  int legendItemAt(QPoint widgetPos) const;
  // The text shown for a legend item, empty for an item that does not exist.
  QString legendItemText(int item) const;

  void setAxisCaption(ChartAxisId axis, const QString& caption);
  QString axisCaption(ChartAxisId axis) const;
  // Logarithmic left axis: ticks and labels at powers of ten; an automatic minimum <= 0 starts
  // the axis at 1.
  void setLeftAxisLogarithmic(bool logarithmic);
  bool isLeftAxisLogarithmic() const;
  // An automatic limit follows the data at every replot; a manual one keeps its current value.
  void setAxisAutomatic(ChartAxisId axis, bool automaticMinimum, bool automaticMaximum);
  bool isAxisMinimumAutomatic(ChartAxisId axis) const;
  bool isAxisMaximumAutomatic(ChartAxisId axis) const;
  // Current limits, as set by the last replot, render or gesture.
  double axisMinimum(ChartAxisId axis) const;
  double axisMaximum(ChartAxisId axis) const;
  // Sets both limits and makes them manual; limits beyond +-1E249 are cut to it. Ignored unless
  // minimum < maximum (and > 0 on the logarithmic axis).
  void setAxisLimits(ChartAxisId axis, double minimum, double maximum);

  // One tick label as the chart writes it: the axis, the tick's value (on the logarithmic axis
  // the double nearest to the power of ten) and its "0.###" text in QLocale(), which may use a
  // decimal separator other than '.' or ',' and a minus sign other than '-'.
  struct TickLabel {
    ChartAxisId axis;
    double value;
    QString text;
  };
  // Called for every left and bottom tick label; its result is drawn. If it throws, the
  // unmodified text is drawn. An empty function removes the hook. Replaces a text hook.
  using TickLabelHook = std::function<QString(const TickLabel&)>;
  void setTickLabelHook(TickLabelHook hook);
  // The same with the text alone, for hooks that need no value. Replaces a tick label hook.
  using AxisLabelHook = std::function<QString(ChartAxisId, const QString&)>;
  void setAxisLabelHook(AxisLabelHook hook);

  // Governs only the left-drag zoom and undo gesture; scrolling, the wheel and undoZoom() work
  // always.
  void setZoomAllowed(bool allowed);
  bool isZoomAllowed() const;
  // Restores the scales saved before the first zoom, scroll or wheel step since the last undo
  // (automatic switches and limits of both axes); without saved scales nothing changes. Emits
  // zoomUndone() in every case, then replots.
  void undoZoom();

  // The chart as shown, drawn off screen at the widget's current size; works on a widget that was
  // never shown. Applies the automatic limits first.
  QImage renderImage();
  // Writes renderImage() in the format of the path's last extension, compared without case:
  // ".bmp" as a 32-bit BMP, other extensions through QImageWriter. Replaces an existing file
  // without asking; a failed save leaves an existing file untouched. Throws ChartExportError.
  void saveImage(const QString& path);

 signals:
  void zoomed();
  void scrolled();
  void zoomUndone();
  void legendItemPressed(int item);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct AxisScale {
    bool automaticMinimum = true;
    bool automaticMaximum = true;
    QCPRange range;
  };
  struct SavedScales {
    AxisScale left;
    AxisScale bottom;
  };
  SeriesPlottable* series(int index) const;
  QCPAxis* axis(ChartAxisId id) const;
  AxisScale& scale(ChartAxisId id);
  const AxisScale& scale(ChartAxisId id) const;
  // Changed state shows at the next turn of the event loop, unless a replot comes first.
  void requestReplot() override;
  QSharedPointer<QCPAxisTicker> makeTicker(ChartAxisId id, bool logarithmic);
  void prepareForDraw();
  void applyAutomaticScaling();
  void applyAutomaticScaling(ChartAxisId id, QCPRange dataRange, bool found);
  void updateLayoutElements();
  void rebuildLegend();
  void saveScalesOnce() override;
  void setManualRange(ChartAxisId id, const QCPRange& range) override;
  int legendItemUnder(QPointF pos) const override;
  bool isOnLegend(QPointF pos) const override;
  QString tickLabel(ChartAxisId id, double value) const;

  std::vector<SeriesPlottable*> series_;  // owned by QCustomPlot
  std::vector<std::int64_t> undrawable_;  // undrawable points given to each series
  AxisScale leftScale_;
  AxisScale bottomScale_;
  std::optional<SavedScales> savedScales_;
  TickLabelHook labelHook_;
  QString titleLines_[2];
  bool titleVisible_ = true;
  QString legendTitleText_;
  int legendMaxRows_;
  bool legendDirty_ = true;
  std::vector<int> legendSeries_;  // the series index of each legend row
  bool layoutBuilt_ = false;
  bool layoutHasTitle_ = false;
  bool layoutHasLegend_ = false;
  QCPTextElement* title_ = nullptr;
  QCPLayoutGrid* legendColumn_ = nullptr;  // the legend above an empty stretch
  AxisCaption* leftCaption_ = nullptr;
  ChartGestures* gestures_ = nullptr;  // owned by this QObject
  QTimer replotTimer_;
  bool replotRequested_ = false;
};

}  // namespace nelvo
