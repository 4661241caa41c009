/*
 * Connects a LineChart to line-list scans. The constructor makes a stick series and a point series
 * for each of molecules 1 to kMoleculeCount, and addMolecule adds later ones on demand. An index
 * of -1 in barSeries_ and dotSeries_ marks a molecule that has no series. plot runs beginPlot,
 * then scanIntoSeries, then finishPlot. If the scan fails, plot repaints and rethrows without
 * reaching finishPlot, so the title lines stay as they were. scanIntoSeries gathers the points off
 * the chart in per-molecule fills through a sink, then hands them to the series. The free
 * functions set the chart's initial look and turn tick values into label text.
 */
#include "plot/line_list_plot.h"

#include <cmath>
#include <limits>

#include "chart/axis_label_text.h"
#include "linelist/number_text.h"
#include "plot/molecule_fill_sink.h"
#include "plot/qt_text.h"
#include "viewer/axis_label.h"
#include "viewer/chart_title.h"
#include "viewer/molecule_colors.h"

namespace nelvo {

namespace {

// The title before the first plot: the database's name, no second line.
void writeTitleOfNoPlot(LineChart& chart) {
  chart.setTitleLine(0, fromStd(kDatabaseTitle));
  chart.setTitleLine(1, QString());
}

}  // namespace

void defineLineListChart(LineChart& chart) {
  writeTitleOfNoPlot(chart);
  chart.setTitleVisible(false);
  chart.setLegendTitle(QStringLiteral("Data:"));
  chart.setAxisCaption(ChartAxisId::Bottom, QStringLiteral("Wavenumbers (cm-1)"));
  chart.setAxisCaption(ChartAxisId::Left, fromStd(kIntensityCaption));
  chart.setLeftAxisLogarithmic(true);
}

QString lineListAxisLabel(ChartAxisId axis, const QString& labelText, double kFactor) {
  const std::string text = labelText.toStdString();
  return fromStd(axis == ChartAxisId::Left ? leftAxisLabel(text, kFactor) : bottomAxisLabel(text));
}

QString lineListTickLabel(const LineChart::TickLabel& tick, double kFactor) {
  // Only left-axis ticks are rebuilt from their value. Any other tick passes its chart text
  // through lineListAxisLabel.
  if (tick.axis != ChartAxisId::Left) return lineListAxisLabel(tick.axis, tick.text, kFactor);
  // "0.###" keeps three decimals, so ticks below 0.001 (an intensity axis that
  // reaches below 1E-25 cm/molecule) would all read 0: they are written from
  // their value.
  if (tick.value != 0.0 && std::fabs(tick.value) < 0.001) {
    // For example, a tick at 0.0005 would read 0 under "0.###", so its text comes from value /
    // kFactor through writeFloat.
    return fromStd(writeFloat(tick.value / kFactor));
  }
  return lineListAxisLabel(tick.axis, axisLabelText(tick.value, QLocale::c()), kFactor);
}

LineListPlot::LineListPlot(LineChart& chart) : chart_(chart) {
  // This must run before addMolecule. hasMolecule tests for an index of at least 0, so a
  // zero-filled array would look like every molecule already had series 0, and no series would be
  // made.
  barSeries_.fill(-1);
  dotSeries_.fill(-1);
  for (int molecule = 1; molecule <= kMoleculeCount; ++molecule) addMolecule(molecule);
}

bool LineListPlot::addMolecule(int molecule) {
  if (hasMolecule(molecule)) return false;
  const QColor colour = QColor::fromRgba(moleculeColor(molecule));
  const auto i = static_cast<std::size_t>(molecule - 1);
  barSeries_[i] = chart_.addSeries(SeriesStyle::Sticks, colour);
  dotSeries_[i] = chart_.addSeries(SeriesStyle::Points, colour);
  molecules_.push_back(molecule);
  return true;
}

void LineListPlot::addOtherMolecules(const MoleculeSelection& molecules) {
  // The constructor already made the series of molecules 1 to kMoleculeCount. Counting upward
  // gives the later molecules series in molecule order.
  for (int molecule = kMoleculeCount + 1; molecule <= kMaxMoleculeNumber; ++molecule) {
    if (molecules[static_cast<std::size_t>(molecule - 1)]) addMolecule(molecule);
  }
}

bool LineListPlot::hasMolecule(int molecule) const {
  return barSeries_[static_cast<std::size_t>(molecule - 1)] >= 0;
}

void LineListPlot::applyViewState(const ViewState& state) {
  // The chart repaints by itself, and only when a setting really changes.
  chart_.setTitleVisible(state.showTitle);
  for (const int molecule : molecules_) {
    const auto i = static_cast<std::size_t>(molecule - 1);
    // Each molecule's stick and point series are paired with their own legend settings, so one
    // loop applies both.
    const std::pair<int, const SeriesLegend&> legends[] = {{barSeries_[i], state.bars[i]},
                                                           {dotSeries_[i], state.dots[i]}};
    for (const auto& [series, legend] : legends) {
      // The legend text changes only when the state carries one, while the listing flag is set
      // every time.
      if (legend.text) chart_.setSeriesLegendText(series, fromStd(*legend.text));
      chart_.setSeriesListedInLegend(series, legend.listed);
    }
  }
  chart_.setLegendMaxRows(state.countSelMol);
  if (state.leftAxis) {
    chart_.setLeftAxisLogarithmic(state.leftAxis->logarithmic);
    chart_.setAxisCaption(ChartAxisId::Left, fromStd(state.leftAxis->caption));
  }
  chart_.setZoomAllowed(state.zoomAllowed);
}

std::int64_t LineListPlot::plot(const std::string& path, const ScanRequest& request) {
  beginPlot();
  std::int64_t n = 0;
  try {
    // If the scan fails, finishPlot is skipped, so the title lines keep the previous plot's text.
    n = scanIntoSeries(path, request);
  } catch (...) {
    // The repaint shows the points the scan delivered before it failed.
    chart_.replot();  // the points added before the failure stay shown
    throw;
  }
  finishPlot(request, n);
  return n;
}

void LineListPlot::beginPlot() {
  for (const int molecule : molecules_) {
    const auto i = static_cast<std::size_t>(molecule - 1);
    chart_.clearSeries(barSeries_[i]);
    chart_.clearSeries(dotSeries_[i]);
  }
  // Releases any fixed range on the left axis, so the new plot scales it from the new points.
  chart_.setAxisAutomatic(ChartAxisId::Left, true, true);
}

void LineListPlot::reset() {
  beginPlot();
  writeTitleOfNoPlot(chart_);
}

void LineListPlot::adoptFills(ScanQuantity quantity, MoleculeFills& fills) {
  // Intensities go to the stick series, and every other quantity goes to the point series.
  const auto& series = quantity == ScanQuantity::Intensities ? barSeries_ : dotSeries_;
  for (const int molecule : molecules_) {
    const auto i = static_cast<std::size_t>(molecule - 1);
    chart_.adoptPoints(series[i], fills[i]);
  }
}

void LineListPlot::finishPlot(const ScanRequest& request, std::int64_t n) {
  chart_.setTitleLine(0, fromStd(plotTitle(plotQuantityOf(request.quantity))));
  chart_.setTitleLine(1, fromStd(UpdateChartTitle(request.ticked, n)));
  chart_.replot();
}

void LineListPlot::setIntensityAxisEdge(IntensityAxisEdge edge) {
  // Intensities are plotted times kIntensityFactor, so the chart's floor at 1
  // is the fixed edge (kFixedAxisEdgePlotted).
  chart_.setLogAxisFloor(edge == IntensityAxisEdge::Weakest ? LogAxisFloor::WeakestPoint
                                                            : LogAxisFloor::One);
}

std::int64_t LineListPlot::scanIntoSeries(const std::string& path, const ScanRequest& request) {
  // The lines are gathered apart from the chart, which then takes them whole.
  MoleculeFills fills;
  // The local sink keeps the line after which wavenumbers went out of order. Its threshold is the
  // fixed edge for intensities and −infinity otherwise, so below() stays 0 for energies, since no
  // value (not even NaN) compares below −infinity.
  struct OrderNotingSink : MoleculeFillSink {
    using MoleculeFillSink::MoleculeFillSink;
    void linesOutOfOrder(std::int64_t line) override { afterLine = line; }
    std::int64_t afterLine = 0;
  } sink(fills, request.quantity == ScanQuantity::Intensities
                    ? kFixedAxisEdgePlotted
                    : -std::numeric_limits<double>::infinity());
  const auto addFills = [&] {
    const auto& series = request.quantity == ScanQuantity::Intensities ? barSeries_ : dotSeries_;
    for (const int molecule : molecules_) {
      const auto i = static_cast<std::size_t>(molecule - 1);
      // adoptPoints is used only when the series holds no points at all, drawable or not.
      // Otherwise appendPoints keeps what is already there.
      if (chart_.pointCount(series[i]) == 0 && chart_.undrawablePointCount(series[i]) == 0) {
        chart_.adoptPoints(series[i], fills[i]);
      } else {
        chart_.appendPoints(series[i], fills[i]);
      }
    }
  };
  std::int64_t n = 0;
  try {
    n = scanLines(path, request, sink);
  } catch (...) {
    // The failure path stores the same statistics and adds the same fills as the success path
    // before it rethrows.
    outOfOrderAfter_ = sink.afterLine;
    linesBelowFixedEdge_ = sink.below();
    addFills();  // the lines delivered before the failure stay added
    throw;
  }
  outOfOrderAfter_ = sink.afterLine;
  linesBelowFixedEdge_ = sink.below();
  addFills();
  return n;
}

}  // namespace nelvo
