/*
 * A QCustomPlot widget for point series whose changes are batched. Each setter records its state
 * and calls requestReplot, which starts a zero-interval single-shot timer. The beforeReplot
 * handler, prepareForDraw, stops that timer, fits the automatic axis ranges to the data, and
 * rearranges the title and legend layout only when their presence changes. The per-series vectors
 * series_, undrawable_ and summaries_ grow together in addSeries and share one index.
 * legendSeries_ maps each legend row after the title row to its series index.
 */
#include "chart/line_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/automatic_axis_range.h"
#include "chart/axis_caption.h"
#include "chart/axis_label_text.h"
#include "chart/labelled_ticker.h"
#include "chart/legend_title_item.h"
#include "chart/series_fill.h"
#include "chart/series_plottable.h"

namespace nelvo {
namespace {

// With column factors {1.0, 1e-4}, the legend column receives only one ten-thousandth of the spare
// width.
constexpr double kBarelyStretch = 1e-4;  // stretch factor of layout cells kept at their minimum

// An element is taken only when this grid holds it; after a layout without a title or legend, that
// element is already outside the grid.
void takeFrom(QCPLayoutGrid* grid, QCPLayoutElement* element) {
  if (element->layout() == grid) grid->take(element);
}

}  // namespace

// legendMaxRows_ starts at int's maximum, so the legend has no row limit until setLegendMaxRows is
// called.
LineChart::LineChart(QWidget* parent)
    : QCustomPlot(parent), legendMaxRows_(std::numeric_limits<int>::max()) {
  setAutoAddPlottableToLegend(false);
  setInteractions(QCP::Interactions());
  setBackground(Qt::white);

  QCPAxisRect* plotArea = xAxis->axisRect();
  // No minimum on the left, so the left axis's padding (which holds its caption) is outermost.
  plotArea->setMinimumMargins(QMargins(0, 15, 15, 15));
  // Axis lines one pixel outside the plot area, so a stick at a limit stays visible.
  // Ticks point outwards, so none is drawn over the data either.
  for (QCPAxis* a : {xAxis, yAxis}) {
    a->setOffset(1);
    a->setTickLength(0, 4);
    a->setSubTickLength(0, 2);
  }
  xAxis->setTicker(makeTicker(ChartAxisId::Bottom, false));
  yAxis->setTicker(makeTicker(ChartAxisId::Left, false));
  leftCaption_ = new AxisCaption(yAxis);

  title_ = new QCPTextElement(this, QString(), font());
  title_->setSelectable(false);

  // The legend stands in its own column at the right of the plot, above an empty stretch so it
  // keeps its own height. Adopted once by the plot layout so the plot owns it when taken out.
  plotArea->insetLayout()->take(legend);
  legend->setVisible(true);
  legend->setBrush(Qt::white);
  legend->setBorderPen(QPen(Qt::black, 0));
  legend->setIconSize(18, 11);
  legend->setSelectableParts(QCPLegend::spNone);
  legendColumn_ = new QCPLayoutGrid;
  plotLayout()->addElement(0, 1, legendColumn_);
  legendColumn_->addElement(0, 0, legend);
  // Gives the column two rows, the legend and an empty row below it; with the stretch factors,
  // nearly all spare height goes to the empty row.
  legendColumn_->expandTo(2, 1);
  legendColumn_->setRowStretchFactors({kBarelyStretch, 1.0});
  legendColumn_->setMargins(QMargins(0, 15, 10, 0));

  gestures_ = new ChartGestures(*this, *this);
  connect(gestures_, &ChartGestures::zoomed, this, &LineChart::zoomed);
  connect(gestures_, &ChartGestures::scrolled, this, &LineChart::scrolled);
  connect(gestures_, &ChartGestures::undoRequested, this, &LineChart::undoZoom);
  connect(gestures_, &ChartGestures::legendItemPressed, this, &LineChart::legendItemPressed);
  connect(gestures_, &ChartGestures::hovered, this,
          [this](QPointF pos) { emit pointerMoved(pos.toPoint()); });
  connect(gestures_, &ChartGestures::clicked, this,
          [this](QPointF pos) { emit plotClicked(pos.toPoint()); });
  setMouseTracking(true);
  marker_ = std::make_unique<PointMarker>(*this);

  // A zero-interval single shot merges every request made during one turn of the event loop into a
  // single replot.
  replotTimer_.setSingleShot(true);
  replotTimer_.setInterval(0);
  connect(&replotTimer_, &QTimer::timeout, this, [this] { replot(); });
  // Runs prepareForDraw before every replot, so scaling and layout are also prepared for a render
  // that did not come from the timer.
  connect(this, &QCustomPlot::beforeReplot, this, &LineChart::prepareForDraw);
  // layoutBuilt_ is still false here, so the grid is arranged even when neither a title nor a
  // legend is wanted.
  updateLayoutElements();
}

LineChart::~LineChart() = default;

// ---- series ----

SeriesPlottable* LineChart::series(int index) const {
  // Returns null for an out-of-range index; every per-series method relies on this to ignore bad
  // indices.
  if (index < 0 || index >= static_cast<int>(series_.size())) return nullptr;
  return series_[static_cast<std::size_t>(index)];
}

// The three parallel vectors grow together, so the returned index is valid in each of them.
int LineChart::addSeries(SeriesStyle style, QColor color) {
  series_.push_back(new SeriesPlottable(xAxis, yAxis, style, color));
  undrawable_.push_back(0);
  summaries_.emplace_back();
  return static_cast<int>(series_.size()) - 1;
}

int LineChart::seriesCount() const {
  return static_cast<int>(series_.size());
}

void LineChart::clearSeries(int index) {
  if (SeriesPlottable* s = series(index)) {
    // The undrawable count is reset even when the store is already empty and no replot follows.
    undrawable_[static_cast<std::size_t>(index)] = 0;
    if (s->points().empty()) return;
    s->points().clear();
    requestReplot();
  }
}

void LineChart::addPoint(int index, double x, double y) {
  if (SeriesPlottable* s = series(index)) {
    // A point that cannot be drawn is counted but never stored.
    if (!isDrawablePoint(x, y)) {
      ++undrawable_[static_cast<std::size_t>(index)];
      return;
    }
    s->points().append(x, y);
    // Only the first point after a draw requests a replot; prepareForDraw clears the flag again.
    if (!replotRequested_) requestReplot();
  }
}

// The stores and the undrawable counts are exchanged: if the chart had 3 undrawable points and the
// fill had 5, the chart now has 5 and the fill has 3, together with the chart's previous points.
void LineChart::adoptPoints(int index, SeriesFill& fill) {
  if (SeriesPlottable* s = series(index)) {
    s->points().swap(fill.points());
    const std::int64_t undrawable = fill.undrawableCount();
    fill.setUndrawableCount(undrawable_[static_cast<std::size_t>(index)]);
    undrawable_[static_cast<std::size_t>(index)] = undrawable;
    requestReplot();
  }
}

void LineChart::appendPoints(int index, const SeriesFill& fill) {
  if (SeriesPlottable* s = series(index)) {
    const PointStore& points = fill.points();
    // contiguous returns consecutive points starting at i; they are copied run by run until every
    // point of the fill has been appended.
    for (std::int64_t i = 0; i < points.size();) {
      const std::span<const ChartPoint> run = points.contiguous(i, points.size());
      s->points().append(run);
      i += static_cast<std::int64_t>(run.size());
    }
    // The fill's points and count are copied and the fill is left unchanged.
    undrawable_[static_cast<std::size_t>(index)] += fill.undrawableCount();
    requestReplot();
  }
}

std::int64_t LineChart::undrawablePointCount(int index) const {
  return series(index) ? undrawable_[static_cast<std::size_t>(index)] : 0;
}

std::int64_t LineChart::undrawablePointCount() const {
  std::int64_t count = 0;
  for (std::int64_t n : undrawable_) count += n;
  return count;
}

std::int64_t LineChart::pointCount(int index) const {
  const SeriesPlottable* s = series(index);
  return s ? s->points().size() : 0;
}

void LineChart::setSeriesLegendText(int index, const QString& text) {
  if (SeriesPlottable* s = series(index); s && s->name() != text) {
    s->setName(text);
    requestReplot();
  }
}

QString LineChart::seriesLegendText(int index) const {
  const SeriesPlottable* s = series(index);
  return s ? s->name() : QString();
}

void LineChart::setSeriesListedInLegend(int index, bool listed) {
  if (SeriesPlottable* s = series(index); s && s->isListedInLegend() != listed) {
    s->setListedInLegend(listed);
    legendDirty_ = true;
    requestReplot();
  }
}

bool LineChart::isSeriesListedInLegend(int index) const {
  const SeriesPlottable* s = series(index);
  return s && s->isListedInLegend();
}

void LineChart::setSeriesTransparency(int index, int percent) {
  // Clamping happens before the comparison, so 150 counts as the same value as a current 100.
  percent = std::clamp(percent, 0, 100);
  if (SeriesPlottable* s = series(index); s && s->transparency() != percent) {
    s->setTransparency(percent);
    requestReplot();
  }
}

int LineChart::seriesTransparency(int index) const {
  const SeriesPlottable* s = series(index);
  return s ? s->transparency() : 0;
}

// ---- title and legend ----

void LineChart::setTitleLine(int line, const QString& text) {
  if (line < 0 || line > 1 || titleLines_[line] == text) return;
  titleLines_[line] = text;
  requestReplot();
}

QString LineChart::titleLine(int line) const {
  return line >= 0 && line <= 1 ? titleLines_[line] : QString();
}

void LineChart::setTitleVisible(bool visible) {
  if (titleVisible_ == visible) return;
  titleVisible_ = visible;
  requestReplot();
}

bool LineChart::isTitleVisible() const {
  return titleVisible_;
}

void LineChart::setLegendTitle(const QString& title) {
  if (legendTitleText_ == title) return;
  legendTitleText_ = title;
  legendDirty_ = true;
  requestReplot();
}

QString LineChart::legendTitle() const {
  return legendTitleText_;
}

void LineChart::setLegendMaxRows(int maxRows) {
  // A negative value becomes 0, which lists no series; with no listed rows, updateLayoutElements
  // removes the legend column altogether.
  maxRows = std::max(maxRows, 0);
  if (legendMaxRows_ == maxRows) return;
  legendMaxRows_ = maxRows;
  legendDirty_ = true;
  requestReplot();
}

int LineChart::legendMaxRows() const {
  return legendMaxRows_;
}

int LineChart::legendItemAt(QPoint widgetPos) const {
  // Legend item 0 is the title, so row r of legendSeries_ is legend item r + 1.
  if (!layoutHasLegend_) return -1;
  for (std::size_t row = 0; row < legendSeries_.size(); ++row) {
    const QCPAbstractLegendItem* item = legend->item(static_cast<int>(row) + 1);
    if (item && item->outerRect().contains(widgetPos)) return static_cast<int>(row);
  }
  return -1;
}

QString LineChart::legendItemText(int item) const {
  if (item < 0 || item >= static_cast<int>(legendSeries_.size())) return QString();
  return seriesLegendText(legendSeries_[static_cast<std::size_t>(item)]);
}

// Series that are not listed are skipped and do not count toward legendMaxRows_; listing stops
// once the limit is reached.
void LineChart::rebuildLegend() {
  legend->clearItems();
  legend->addItem(new LegendTitleItem(legend, legendTitleText_));
  legendSeries_.clear();
  for (std::size_t i = 0; i < series_.size(); ++i) {
    if (!series_[i]->isListedInLegend()) continue;
    if (static_cast<int>(legendSeries_.size()) >= legendMaxRows_) break;
    legend->addItem(new QCPPlottableLegendItem(legend, series_[i]));
    legendSeries_.push_back(static_cast<int>(i));
  }
  legendDirty_ = false;
}

void LineChart::updateLayoutElements() {
  if (legendDirty_) rebuildLegend();
  QString titleText = titleLines_[0];
  // The second line is appended only when it is not empty, so a one-line title has no trailing
  // newline.
  if (!titleLines_[1].isEmpty()) titleText += QLatin1Char('\n') + titleLines_[1];
  title_->setText(titleText);
  const bool wantTitle = titleVisible_ && !titleText.isEmpty();
  const bool wantLegend = !legendSeries_.empty();
  // A change of title text alone sets the text only; the grid is rearranged only when the title or
  // legend appears or disappears.
  if (layoutBuilt_ && wantTitle == layoutHasTitle_ && wantLegend == layoutHasLegend_) return;

  QCPLayoutGrid* grid = plotLayout();
  QCPAxisRect* plotArea = xAxis->axisRect();
  // All three elements are removed, simplify drops the emptied rows and columns, and the elements
  // are re-added: the title in row 0 when wanted, then the plot area with the legend column beside
  // it.
  takeFrom(grid, title_);
  takeFrom(grid, plotArea);
  takeFrom(grid, legendColumn_);
  grid->simplify();
  int row = 0;
  if (wantTitle) grid->addElement(row++, 0, title_);
  grid->addElement(row, 0, plotArea);
  if (wantLegend) {
    grid->addElement(row, 1, legendColumn_);
    grid->setColumnStretchFactors({1.0, kBarelyStretch});
  }
  title_->setVisible(wantTitle);
  legendColumn_->setVisible(wantLegend);
  layoutBuilt_ = true;
  layoutHasTitle_ = wantTitle;
  layoutHasLegend_ = wantLegend;
}

// ---- axes ----

QCPAxis* LineChart::axis(ChartAxisId id) const {
  // Any id other than Left maps to the bottom axis.
  return id == ChartAxisId::Left ? yAxis : xAxis;
}

LineChart::AxisScale& LineChart::scale(ChartAxisId id) {
  return id == ChartAxisId::Left ? leftScale_ : bottomScale_;
}

const LineChart::AxisScale& LineChart::scale(ChartAxisId id) const {
  return id == ChartAxisId::Left ? leftScale_ : bottomScale_;
}

void LineChart::setAxisCaption(ChartAxisId id, const QString& caption) {
  if (axisCaption(id) == caption) return;
  // The left caption is drawn by AxisCaption, while the bottom caption uses the axis's own label.
  if (id == ChartAxisId::Left)
    leftCaption_->setText(caption);
  else
    xAxis->setLabel(caption);
  requestReplot();
}

QString LineChart::axisCaption(ChartAxisId id) const {
  return id == ChartAxisId::Left ? leftCaption_->text() : xAxis->label();
}

void LineChart::setLeftAxisLogarithmic(bool logarithmic) {
  if (isLeftAxisLogarithmic() == logarithmic) return;
  yAxis->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
  // The ticker is replaced together with the scale type, so a logarithmic axis gets
  // PowerOfTenTicker ticks.
  yAxis->setTicker(makeTicker(ChartAxisId::Left, logarithmic));
  requestReplot();
}

QSharedPointer<QCPAxisTicker> LineChart::makeTicker(ChartAxisId id, bool logarithmic) {
  const auto labeller = [this, id](double value) { return tickLabel(id, value); };
  if (!logarithmic) return QSharedPointer<LabelledTicker<QCPAxisTicker>>::create(labeller);
  // Ticks and labels at the powers of ten, minor ticks at their multiples.
  auto ticker = QSharedPointer<PowerOfTenTicker>::create(labeller);
  ticker->setLogBase(10);
  ticker->setSubTickCount(8);
  return ticker;
}

bool LineChart::isLeftAxisLogarithmic() const {
  return yAxis->scaleType() == QCPAxis::stLogarithmic;
}

void LineChart::setAxisAutomatic(ChartAxisId id, bool automaticMinimum, bool automaticMaximum) {
  AxisScale& s = scale(id);
  if (s.automaticMinimum == automaticMinimum && s.automaticMaximum == automaticMaximum) return;
  s.automaticMinimum = automaticMinimum;
  s.automaticMaximum = automaticMaximum;
  requestReplot();
}

bool LineChart::isAxisMinimumAutomatic(ChartAxisId id) const {
  return scale(id).automaticMinimum;
}

bool LineChart::isAxisMaximumAutomatic(ChartAxisId id) const {
  return scale(id).automaticMaximum;
}

double LineChart::axisMinimum(ChartAxisId id) const {
  return axis(id)->range().lower;
}

double LineChart::axisMaximum(ChartAxisId id) const {
  return axis(id)->range().upper;
}

// Limits are clamped to ±kLargestDrawable, and an empty or reversed range is ignored; on a
// logarithmic left axis, a range such as (0, 10) is rejected because its minimum is not positive.
void LineChart::setAxisLimits(ChartAxisId id, double minimum, double maximum) {
  minimum = std::max(minimum, -kLargestDrawable);
  maximum = std::min(maximum, kLargestDrawable);
  if (!(minimum < maximum)) return;
  if (id == ChartAxisId::Left && isLeftAxisLogarithmic() && !(minimum > 0)) return;
  setManualRange(id, QCPRange(minimum, maximum));
  requestReplot();
}

void LineChart::setManualRange(ChartAxisId id, const QCPRange& range) {
  axis(id)->setRange(range);
  // Setting a range by hand turns off both automatic ends of that axis.
  scale(id) = AxisScale{false, false, {}};
}

void LineChart::setTickLabelHook(TickLabelHook hook) {
  labelHook_ = std::move(hook);
  requestReplot();
}

void LineChart::setAxisLabelHook(AxisLabelHook hook) {
  // A null hook clears the tick hook; otherwise the text-only hook is wrapped to take a TickLabel.
  if (!hook) return setTickLabelHook(nullptr);
  setTickLabelHook([textHook = std::move(hook)](const TickLabel& label) {
    return textHook(label.axis, label.text);
  });
}

QString LineChart::tickLabel(ChartAxisId id, double value) const {
  // The default text comes from axisLabelText in the default locale, and the hook may replace it.
  TickLabel label{id, value, axisLabelText(value, QLocale())};
  if (!labelHook_) return label.text;
  try {
    return labelHook_(label);
  } catch (...) {
    // A label is drawn inside a paint; nothing may escape it.
    return label.text;
  }
}

void LineChart::applyAutomaticScaling() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Infinite starting values mean that any series with points replaces them; empty series are
  // skipped.
  double minX = inf, maxX = -inf, minY = inf, maxY = -inf;
  for (const SeriesPlottable* s : series_) {
    const PointStore& points = s->points();
    if (points.empty()) continue;
    minX = std::min(minX, points.minX());
    maxX = std::max(maxX, points.maxX());
    // A stick rises from 0, so its series counts 0 in the minimum.
    minY = std::min({minY, points.minY(), s->style() == SeriesStyle::Sticks ? 0.0 : inf});
    maxY = std::max(maxY, points.maxY());
  }
  // True only when at least one series had points.
  const bool found = minX <= maxX;

  QCPRange bottom(minX, maxX);
  if (found) bottom = automaticLinearRange(bottom);
  applyAutomaticScaling(ChartAxisId::Bottom, bottom, found);

  QCPRange left(minY, maxY);
  // A logarithmic axis is given a range even with no data, and the final call also applies it in
  // that case.
  if (isLeftAxisLogarithmic()) {
    // With WeakestPoint, the floor is the smallest positive y over all series; otherwise infinity
    // is passed.
    const double weakest = logFloor_ == LogAxisFloor::WeakestPoint
                               ? weakestPositiveValue()
                               : std::numeric_limits<double>::infinity();
    left = automaticLogarithmicRange(left, found, weakest);
  } else if (found) {
    left = automaticLinearRange(left);
  }
  applyAutomaticScaling(ChartAxisId::Left, left, found || isLeftAxisLogarithmic());
}

double LineChart::weakestPositiveValue() {
  double weakest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < series_.size(); ++i)
    weakest = std::min(weakest, summaries_[i].smallestPositiveY(series_[i]->points()));
  return weakest;
}

void LineChart::setLogAxisFloor(LogAxisFloor floor) {
  if (logFloor_ == floor) return;
  logFloor_ = floor;
  requestReplot();
}

LogAxisFloor LineChart::logAxisFloor() const {
  return logFloor_;
}

std::int64_t LineChart::pointsBelow(int index, double value) const {
  const SeriesPlottable* s = series(index);
  // The count comes from the series' cached summary, which is given the series' points.
  return s ? summaries_[static_cast<std::size_t>(index)].countBelow(s->points(), value) : 0;
}

void LineChart::applyAutomaticScaling(ChartAxisId id, QCPRange dataRange, bool found) {
  const AxisScale& s = scale(id);
  // Only the automatic ends are replaced, and the result is applied only if lower < upper; an
  // automatic minimum of 50 with a manual maximum of 10 leaves the range as it was.
  if (!found || (!s.automaticMinimum && !s.automaticMaximum)) return;
  QCPRange range = axis(id)->range();
  if (s.automaticMinimum) range.lower = dataRange.lower;
  if (s.automaticMaximum) range.upper = dataRange.upper;
  if (range.lower < range.upper) axis(id)->setRange(range);
}

// ---- drawing ----

void LineChart::requestReplot() {
  replotRequested_ = true;
  // A running timer is not restarted, so its pending timeout still arrives on time.
  if (!replotTimer_.isActive()) replotTimer_.start();
}

void LineChart::prepareForDraw() {
  // A replot or render now makes a requested one needless.
  replotTimer_.stop();
  replotRequested_ = false;
  // A widget that was never shown got no resize event; lay it out at its current size anyway.
  if (viewport() != rect()) setViewport(rect());
  // Scaling runs before the layout update, and the tick count below is computed after both.
  applyAutomaticScaling();
  updateLayoutElements();
  if (auto log = yAxis->ticker().dynamicCast<QCPAxisTickerLog>()) {
    // A label per power of ten while they fit, every few decades on a tall range.
    const int plotHeight = xAxis->axisRect()->height() > 0 ? xAxis->axisRect()->height() : height();
    log->setTickCount(std::max(2, plotHeight / 25));
  }
}

}  // namespace nelvo
