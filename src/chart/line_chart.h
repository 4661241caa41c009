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
#include <string>
#include <vector>

#include "chart/chart_axis_id.h"
#include "chart/chart_file_format.h"
#include "chart/chart_gestures.h"
#include "chart/chart_hit_test.h"
#include "chart/log_axis_floor.h"
#include "chart/point_marker.h"
#include "chart/series_style.h"
#include "chart/series_value_summary.h"

namespace nelvo {

class SeriesPlottable;
class SeriesFill;
class AxisCaption;

// A chart of point series on a bottom (x) axis and a left (value) axis, with a two-line title,
// a legend at the right of the plot and mouse gestures (ChartGestures):
//  - left drag over more than 16 x 16 pixels, released to the right: zoom to the rectangle
//    (zoomed()); released to the left: undo zoom (zoomUndone()); only while zoom is allowed;
//  - right drag: scrolls both axes (scrolled() after every move that changed the limits);
//  - wheel: shifts the left axis by 3 % of its span per notch (no signal);
//  - any button on a legend item: legendItemPressed(item), never a zoom or scroll;
//  - mouse moves and left clicks for a hover readout: pointerMoved(), pointerLeft(),
//    plotClicked(); nearestPoint() and axisCoordinatesAt() read the chart at a position.
// scrollBottomAxis() and zoomBottomAxis() are the keyboard twins of the scroll and zoom drags.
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
  // Adds fill's points after the series' points, and fill's undrawable count to the series', as
  // if each had been given to addPoint(). fill is left as it is.
  void appendPoints(int index, const SeriesFill& fill);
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
  // the axis at 1 (LogAxisFloor::One, the default).
  void setLeftAxisLogarithmic(bool logarithmic);
  bool isLeftAxisLogarithmic() const;
  // Where the logarithmic left axis starts while its minimum is automatic: LogAxisFloor::One, or
  // LogAxisFloor::WeakestPoint, the power of ten at or below the smallest value above 0 of all
  // series (listed or not, transparent or not; as One when no value is above 0). Sticks rise
  // from the axis's lower edge either way. Applies at the next replot.
  void setLogAxisFloor(LogAxisFloor floor);
  LogAxisFloor logAxisFloor() const;
  // How many stored points of a series have a value below the given one (e.g. axisMinimum(Left)
  // after a replot); 0 for an invalid index or a NaN value. One pass over the series' points at
  // the first call after it changed (a few ms per million points), then kept for that
  // value; no pass when all its points lie on one side.
  std::int64_t pointsBelow(int index, double value) const;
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
  // Keyboard twins of the gestures. scrollBottomAxis shifts the bottom axis by a share of its
  // width (0.1: a tenth towards larger x; negative: towards smaller x) as a right drag along x
  // does: both axes become manual, the scales are saved for undo, scrolled() is emitted.
  // zoomBottomAxis narrows the bottom axis around its middle by a factor (2: half the width, 0.5:
  // twice the width) as the zoom drag does: the scales are saved for undo, the bottom axis
  // becomes manual, zoomed() is emitted, then a replot; the left axis keeps its scaling. Only
  // while zoom is allowed: otherwise, or for a factor that is not positive and finite, nothing
  // happens and it returns false.
  void scrollBottomAxis(double share);
  bool zoomBottomAxis(double factor);
  // Shows the bottom axis at [minimum, maximum] while it is manual (fixed by a zoom, a scroll or
  // setAxisLimits), e.g. to bring a new plot into view; the scales saved for undo stay, so
  // undoZoom() still goes back to them. No signal. Nothing happens while the bottom axis is
  // automatic (it follows the points anyway), or unless minimum < maximum.
  void showBottomRange(double minimum, double maximum);

  // The point drawn under a widget position, among the series drawn (listed in the legend and
  // not fully transparent), as laid out by the last replot: for point series the square under
  // the position (the topmost), else the stick nearest in x within 4 pixel columns that shows
  // on the value axis. Nothing outside the plot area or away from points. See pointAt().
  std::optional<ChartPointHit> nearestPoint(QPoint widgetPos);
  // The axis coordinates (x on the bottom axis, y on the left) of a widget position in the plot
  // area, as laid out by the last replot; nothing outside it.
  std::optional<QPointF> axisCoordinatesAt(QPoint widgetPos) const;
  // A ring around the point (x, y) in axis coordinates, drawn over the series; it follows zooms
  // and scrolls. Showing, moving and hiding it redraw only the overlay, not the series.
  void showMarker(double x, double y);
  void hideMarker();
  bool isMarkerShown() const;
  // The point the ring is around; meaningless while it is hidden.
  QPointF markerPosition() const;

  // The chart as shown, drawn off screen at the widget's current size; works on a widget that was
  // never shown. Applies the automatic limits first. A null image when it cannot be made (too
  // large for the memory).
  QImage renderImage();
  // Writes the chart as shown, at the widget's size, in the format of the path's last extension
  // compared without case (chartFileFormatOf(), listed by chartFileFormatList()): ".pdf" and
  // ".svg" as vector drawings, ".bmp" as a 32-bit BMP of renderImage(), other bitmap formats
  // through QImageWriter. Replaces an existing file without asking, through writeChartFile(): a
  // FIFO or other special file fails at once, a failed save leaves an existing file untouched, a
  // writable file in a read-only folder is written in place. Throws ChartExportError: "Saving
  // bitmap failed." for an extension naming no format (nothing is created); "Saving bitmap
  // failed. The chart could not be drawn at W x H pixels." when the image cannot be made;
  // "Cannot create file \"PATH\". REASON" when the file cannot be written.
  void saveImage(const QString& path);
  // The same drawn at size instead of the widget's (the widget is laid out at
  // size for the drawing and put back after it).
  void saveImage(const QString& path, QSize size);
  // The same for a path given as the system's bytes (e.g. a command-line argument), which are
  // kept as they are: "caf\xe9.png" writes that name even where names are UTF-8.
  void saveImageToRawPath(const std::string& path);

 signals:
  void zoomed();
  void scrolled();
  void zoomUndone();
  void legendItemPressed(int item);
  // The mouse moved over the widget while no drag runs (with or without a button held);
  // pointerLeft() when it left the widget.
  void pointerMoved(QPoint widgetPos);
  void pointerLeft();
  // A left press and release in the plot area or on an axis, less than the system's drag
  // distance apart, not on the legend. The press and release act as they do otherwise too.
  void plotClicked(QPoint widgetPos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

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
  // The smallest value above 0 of all series; +infinity when none has one.
  double weakestPositiveValue();
  void updateLayoutElements();
  void rebuildLegend();
  void saveScalesOnce() override;
  void setManualRange(ChartAxisId id, const QCPRange& range) override;
  int legendItemUnder(QPointF pos) const override;
  bool isOnLegend(QPointF pos) const override;
  QString tickLabel(ChartAxisId id, double value) const;
  QByteArray renderFile(const ChartFileFormat& format);

  std::vector<SeriesPlottable*> series_;               // owned by QCustomPlot
  std::vector<std::int64_t> undrawable_;               // undrawable points given to each series
  mutable std::vector<SeriesValueSummary> summaries_;  // of each series
  LogAxisFloor logFloor_ = LogAxisFloor::One;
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
  std::unique_ptr<PointMarker> marker_;
  QTimer replotTimer_;
  bool replotRequested_ = false;
};

}  // namespace nelvo
