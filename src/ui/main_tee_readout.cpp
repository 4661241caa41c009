// The read-out of the line under the mouse: marked on the chart, described in
// the bottom bar's middle from the line's own record, copied by a click.
#include <QApplication>
#include <QClipboard>

#include "linelist/line_list_form.h"
#include "linelist/line_lookup.h"
#include "linelist/record_file.h"
#include "main_tee.h"
#include "plot/qt_text.h"
#include "viewer/catalogue_lookup.h"
#include "viewer/line_readout.h"

namespace nelvo {

namespace {

// The record among candidates whose value, plotted times scale (an intensity
// also at temperature, as the scan scaled it), is the point's; the first when
// none matches exactly.
const LineRecord* matchingRecord(const std::vector<LineRecord>& candidates, PlotQuantity quantity,
                                 double plottedValue, double scale,
                                 const TemperatureScaling& temperature) {
  for (const LineRecord& line : candidates) {
    double plotted = 0.0;
    if (quantity == PlotQuantity::Energies) {
      plotted = line.energy * scale;
    } else {
      plotted = line.intensity * scale;
      if (temperature.scales()) {
        plotted *= temperature.factor(line.molecule, line.energy, line.wavenumber);
      }
    }
    if (plotted == plottedValue) return &line;
  }
  return candidates.empty() ? nullptr : &candidates.front();
}

// The same among a catalogue's lines, decoded; nothing when there are none.
std::optional<CatalogueLine> matchingCatalogueLine(const LineListShape& shape,
                                                   const std::vector<CatalogueText>& candidates,
                                                   PlotQuantity quantity, double plottedValue,
                                                   double scale,
                                                   const TemperatureScaling& temperature) {
  std::optional<CatalogueLine> first;
  for (const CatalogueText& text : candidates) {
    const CatalogueLine line =
        decodeCatalogueLine(catalogueLayout(shape.form), text.text, text.lineNumber);
    double plotted = 0.0;
    if (quantity == PlotQuantity::Energies) {
      plotted = line.energy * scale;
    } else {
      plotted = line.intensity * scale;
      if (temperature.scales()) plotted *= catalogueTemperatureFactor(line, temperature);
    }
    if (plotted == plottedValue) return line;
    if (!first) first = line;
  }
  return first;
}

}  // namespace

int TForm1::moleculeOfSeries(int series) const {
  for (std::size_t i = 0; i < BarSeries.size(); ++i) {
    if (series >= 0 && (BarSeries[i] == series || DotSeries[i] == series)) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

QString TForm1::lineReadout(const ChartPointHit& hit) const {
  try {
    const int molecule = moleculeOfSeries(hit.series);
    const TemperatureScaling& temperature = lastPlotQuantity_ == PlotQuantity::Intensities
                                                ? lastPlotTemperature_
                                                : TemperatureScaling{};
    const LineListShape shape = lineListShapeOf(RecordFile(gsFname), gsFname, std::nullopt);
    if (shape.isCatalogue()) {
      // The lines' text stays alive while the description is made from it.
      const std::vector<CatalogueText> candidates =
          findCatalogueLines(gsFname, shape, hit.x, molecule);
      if (const std::optional<CatalogueLine> line = matchingCatalogueLine(
              shape, candidates, lastPlotQuantity_, hit.y, lastPlotScale_, temperature)) {
        return fromBytes(catalogueLineDescription(*line, temperature));
      }
      return fromStd(kLineDetailsUnavailable);
    }
    const std::vector<LineRecord> candidates = findLineRecords(gsFname, hit.x, molecule);
    if (const LineRecord* line =
            matchingRecord(candidates, lastPlotQuantity_, hit.y, lastPlotScale_, temperature)) {
      return fromBytes(lineDescription(*line, temperature));
    }
  } catch (const std::exception&) {
    // A file that changed or vanished since the plot: no box while the mouse moves.
  }
  return fromStd(kLineDetailsUnavailable);
}

void TForm1::Chart1MouseMove(QPoint position) {
  hoveredLine_.clear();
  if (const std::optional<ChartPointHit> hit = Chart1->nearestPoint(position)) {
    Chart1->showMarker(hit->x, hit->y);
    hoveredLine_ = lineReadout(*hit);
    Status->setReadout(hoveredLine_);
    selectLineInTable(*hit);
    return;
  }
  Chart1->hideMarker();
  if (const std::optional<QPointF> place = Chart1->axisCoordinatesAt(position)) {
    Status->setReadout(fromStd(cursorDescription(
        place->x(), place->y() / KFactor,
        Chart1->isLeftAxisLogarithmic() ? PlotQuantity::Intensities : PlotQuantity::Energies)));
  } else {
    Status->setReadout(QString());
  }
}

void TForm1::Chart1MouseLeave() {
  hoveredLine_.clear();
  Chart1->hideMarker();
  Status->setReadout(QString());
}

void TForm1::Chart1LineClick(QPoint position) {
  Chart1MouseMove(position);
  if (!hoveredLine_.isEmpty()) QApplication::clipboard()->setText(hoveredLine_);
}

}  // namespace nelvo
