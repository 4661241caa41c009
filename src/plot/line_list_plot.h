#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/line_chart.h"
#include "chart/series_fill.h"
#include "linelist/line_scan.h"
#include "linelist/molecule.h"
#include "plot/molecule_fill_sink.h"
#include "viewer/intensity_axis_edge.h"
#include "viewer/view_refresh.h"

namespace nelvo {

// Gives a chart the look it has before the first plot: the title "NELVO
// Spectroscopic Database" (hidden), the legend title "Data:", the axis captions
// and the logarithmic intensity axis. The label hook is the caller's.
void defineLineListChart(LineChart& chart);

// The text a tick label shows: on the left axis the true value of a value
// plotted times kFactor, on the bottom axis the chart's text trimmed.
QString lineListAxisLabel(ChartAxisId axis, const QString& labelText, double kFactor);

// The same for a tick as the chart gives it: the left axis's label is made from
// the tick's value, so it is right whatever decimal separator and minus sign the
// user's locale writes; the bottom axis keeps the chart's text, trimmed.
QString lineListTickLabel(const LineChart::TickLabel& tick, double kFactor);

// The plot of a line list on a chart, without a window: two series (sticks and
// points) for each molecule it knows, six for H2O, CO2 and O3 from the start and
// two more for each other molecule a line list is found to hold, the settings one refresh of the
// view state gives the chart, and the plot command's scan into the series with its titles. The
// window and the command-line tool both plot through it; it is the only writer of the chart's
// series, title lines and left-axis scaling.
class LineListPlot {
 public:
  // Creates the chart's six series in the order sticks, points for molecule 1,
  // then 2, then 3, each in the molecule's colour (moleculeColor).
  explicit LineListPlot(LineChart& chart);

  // Chart series indices by molecule number - 1; -1 for a molecule without
  // series.
  using SeriesIndices = std::array<int, kMaxMoleculeNumber>;
  const SeriesIndices& barSeries() const { return barSeries_; }
  const SeriesIndices& dotSeries() const { return dotSeries_; }
  // Creates molecule's two series, sticks then points in its colour, after the
  // chart's others, unless it has them; returns whether it made them. Its lines
  // are dropped until it has them.
  bool addMolecule(int molecule);
  bool hasMolecule(int molecule) const;
  // Creates the series of each molecule beyond H2O, CO2 and O3 that molecules
  // holds and that has none, in molecule order, so that their series and legend
  // rows follow molecule order whatever order the molecules were found in.
  void addOtherMolecules(const MoleculeSelection& molecules);

  // What one refresh shows on the chart: title visibility, legend texts,
  // listing and rows, the left axis's mode and caption, the zoom permission.
  void applyViewState(const ViewState& state);

  // The plot command after the range was read: empties the six series, lets the left axis scale
  // itself again, scans path into the series of request.quantity and writes both title lines.
  // Returns the lines plotted. A failing scan throws after the points delivered before the failure
  // are shown; the title then keeps its previous lines.
  std::int64_t plot(const std::string& path, const ScanRequest& request);

  // Where the intensity axis starts when it scales itself: at 1E-25
  // cm/molecule, or at the power of ten at or below the weakest plotted line.
  // The one place the choice becomes the chart's LogAxisFloor.
  void setIntensityAxisEdge(IntensityAxisEdge edge);

  // The plot command in steps, for a scan that runs elsewhere: beginPlot
  // empties every series and lets the left axis scale itself again;
  // adoptFills hands the filled points of request's quantity to their series;
  // finishPlot writes both title lines for n lines and repaints.
  void beginPlot();
  void adoptFills(ScanQuantity quantity, MoleculeFills& fills);
  void finishPlot(const ScanRequest& request, std::int64_t n);
  // The chart as before the first plot, for another line list: empties every
  // series, lets the left axis scale itself again and writes the title of no
  // plot ("NELVO Spectroscopic Database" and an empty second line).
  void reset();

  // Only the scan: adds every line of request to the series of its quantity and
  // returns how many it added. Throws what the scan throws, with the lines
  // delivered before added.
  std::int64_t scanIntoSeries(const std::string& path, const ScanRequest& request);

  // The line after which the last scan met a descending wavenumber (see
  // PointSink::linesOutOfOrder); 0 when it met none.
  std::int64_t outOfOrderAfter() const { return outOfOrderAfter_; }
  // How many intensities the last scan delivered below the fixed edge
  // (kFixedAxisEdge), whatever edge the axis shows; 0 after a scan of energies.
  std::int64_t linesBelowFixedEdge() const { return linesBelowFixedEdge_; }

 private:
  LineChart& chart_;
  // The molecules with series, in the order their series were made.
  std::vector<int> molecules_;
  SeriesIndices barSeries_{};
  SeriesIndices dotSeries_{};
  std::int64_t outOfOrderAfter_ = 0;
  std::int64_t linesBelowFixedEdge_ = 0;
};

}  // namespace nelvo
