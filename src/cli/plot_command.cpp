#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "chart/chart_export_error.h"
#include "chart/chart_file_format.h"
#include "command_line.h"
#include "commands.h"
#include "order_notice.h"
#include "plot/line_list_plot.h"
#include "plot_selection.h"
#include "tool_errors.h"
#include "viewer/image_size.h"
#include "viewer/intensity_axis_edge.h"
#include "viewer/status_text.h"

namespace nelvo::cli {

namespace {

// Keeps Qt's notes about the environment (no runtime folder, no display) off
// the tool's error output; critical messages still go through.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "nelvo: %s\n", qPrintable(message));
  }
}

QSize parseSize(const std::string& text) {
  const std::optional<ImageSize> size = imageSize(text);
  if (!size) throw UsageError("--size takes WIDTHxHEIGHT, e.g. 696x441");
  return {size->width, size->height};
}

}  // namespace

int runPlot(const CommandLine& line) {
  const std::string& out = *line.value("--out");
  const QSize size = line.value("--size") ? parseSize(*line.value("--size")) : QSize(696, 441);
  const std::string& path = line.positional.at(0);
  if (!chartFileFormatOf(out)) {
    throw std::runtime_error(out + ": Saving bitmap failed. The formats that work are " +
                             chartFileFormatList().toStdString() + ".");
  }

  const ScanRequest request = selectionFromCommandLine(line, path);

  // Rendering needs no display.
  qInstallMessageHandler(quietMessages);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "nelvo";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);

  // The chart the window shows after ticking the molecules, choosing the
  // quantity and range, and pressing the plot button.
  LineChart chart;
  chart.resize(size);
  defineLineListChart(chart);
  LineListPlot plot(chart);
  // The window gives a catalogue's other molecules their series when it has
  // found them; those ticked here are the ones the chart shows.
  plot.addOtherMolecules(request.ticked);
  const PlotQuantity quantity = plotQuantityOf(request.quantity);
  const ViewState before =
      refreshViewState({request.ticked, quantity, false, 0, request.temperature.kelvin});
  ScanRequest scaled = request;
  scaled.scale = before.leftAxis->kFactor;
  chart.setTickLabelHook([&scaled](const LineChart::TickLabel& tick) {
    return lineListTickLabel(tick, scaled.scale);
  });
  plot.applyViewState(before);
  const std::string* edge = line.value("--lower-edge");
  const IntensityAxisEdge lowerEdge =
      (edge ? readIntensityAxisEdge(*edge) : std::nullopt).value_or(IntensityAxisEdge::Fixed);
  plot.setIntensityAxisEdge(lowerEdge);
  const std::int64_t lines =
      aboutFile<std::runtime_error>(path, [&] { return plot.plot(path, scaled); });
  tellLinesOutOfOrder(plot.outOfOrderAfter());
  plot.applyViewState(
      refreshViewState({request.ticked, quantity, false, lines, request.temperature.kelvin}));
  // The image's name as the file system spells it.
  aboutFile<ChartExportError>(out, [&] {
    try {
      chart.saveImageToRawPath(out);
    } catch (const ChartOutOfMemory&) {
      throw std::bad_alloc();  // "FILE: out of memory"
    }
  });
  // What the window's bottom bar says about the plot, so the title's count is not taken alone.
  const std::int64_t below =
      request.quantity == ScanQuantity::Intensities && lowerEdge == IntensityAxisEdge::Fixed
          ? plot.linesBelowFixedEdge()
          : 0;
  for (const std::string& notice : {undrawableLinesText(chart.undrawablePointCount(), lines),
                                    linesBelowAxisText(below, lines, kFixedAxisEdge)}) {
    if (!notice.empty()) std::fprintf(stderr, "nelvo: %s\n", notice.c_str());
  }
  return 0;
}

}  // namespace nelvo::cli
