// The window while it plots, next to the same plot without a window:
//   plot click to chart in the window / the plot procedure `nelvo plot` runs
//   (target <= 1.2x), with the event loop's worst stall while the window plots
//   (counter max_stall_ms, target <= 50 ms);
//   one hover read-out (nearest line, its record, its text) with every line of
//   the file plotted (target <= 2 ms).
// NELVO_WINDOW_LINES sets the file's lines (default 10 million; 46 million for
// the stall target).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <random>

#include "bench_files.h"
#include "linelist/line_lookup.h"
#include "plot/line_list_plot.h"
#include "qt_bench_main.h"
#include "ui/main_tee.h"
#include "viewer/line_readout.h"

namespace nelvo::bench {
namespace {

std::int64_t lineCount() {
  const char* lines = std::getenv("NELVO_WINDOW_LINES");
  return lines ? std::atoll(lines) : 10'000'000;
}

class SilentPrompts : public UserPrompts {
 public:
  std::optional<QString> askOpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<QString> askSaveFile(const FileRequest&) override { return std::nullopt; }
  std::optional<QString> askText(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  void showMessage(const QString&, const QString&) override {}
  void showError(const QString&) override {}
  void showFatalError(const QString&) override {}
};

const MoleculeSelection kAll{true, true, true};
const ScanRequest kEveryIntensity{0.0, 1e9, ScanQuantity::Intensities, kAll, kIntensityFactor};

// The chart `nelvo plot` draws, on a bare chart of the window's chart size.
struct BareChart {
  LineChart chart;
  LineListPlot plot{chart};
  BareChart() {
    chart.resize(696, 441);
    defineLineListChart(chart);
    plot.applyViewState(refreshViewState({kAll, PlotQuantity::Intensities, false, 0}));
  }
};

// What `nelvo plot` does: the procedure on a bare chart, then one render.
void BM_PlotProcedure(benchmark::State& state) {
  const std::string path = benchFile("reduced", lineCount());
  BareChart bare;
  for (auto _ : state) {
    bare.plot.plot(path, kEveryIntensity);
    benchmark::DoNotOptimize(bare.chart.renderImage());
  }
}

// The plot button in the window until the chart is drawn, with a timer that
// measures how late the event loop runs it meanwhile.
void BM_WindowPlot(benchmark::State& state) {
  const std::string path = benchFile("reduced", lineCount());
  SilentPrompts prompts;
  TForm1 form(prompts, path);
  form.resize(696, 511);
  form.show();
  for (QCheckBox* box : form.ChkBoxes) box->setChecked(true);
  form.ActionList1Update();

  constexpr int kTickMs = 5;
  QElapsedTimer clock;
  qint64 lastTick = 0;
  qint64 worstStall = 0;
  QTimer ticker;
  ticker.setInterval(kTickMs);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    worstStall = std::max(worstStall, now - lastTick - kTickMs);
    lastTick = now;
  });
  for (auto _ : state) {
    clock.start();
    lastTick = 0;
    ticker.start();
    QEventLoop plotted;
    QObject::connect(&form, &TForm1::scanningChanged, &plotted, [&plotted](bool scanning) {
      if (!scanning) plotted.quit();  // the plot is made when the signal's handling returns
    });
    form.ActionPlotSticks->trigger();
    if (form.isScanning()) plotted.exec();
    benchmark::DoNotOptimize(form.Chart1->renderImage());
    ticker.stop();
  }
  state.counters["lines"] = static_cast<double>(form.countProcessed);
  state.counters["max_stall_ms"] = static_cast<double>(worstStall);
}

// One read-out at a random place of the plot area, every line plotted.
void BM_HoverReadout(benchmark::State& state) {
  const std::string path = benchFile("reduced", lineCount());
  BareChart bare;
  LineChart& chart = bare.chart;
  bare.plot.plot(path, kEveryIntensity);
  chart.replot();
  const QRect area = chart.axisRect()->rect();
  std::mt19937 random(3);
  std::uniform_int_distribution<int> column(area.left(), area.right());
  std::uniform_int_distribution<int> row(area.top(), area.bottom());
  std::int64_t found = 0;
  for (auto _ : state) {
    std::string text;
    if (const std::optional<ChartPointHit> hit =
            chart.nearestPoint({column(random), row(random)})) {
      const auto& sticks = bare.plot.barSeries();
      const int molecule =
          static_cast<int>(std::find(sticks.begin(), sticks.end(), hit->series) - sticks.begin()) +
          1;
      const std::vector<LineRecord> lines = findLineRecords(path, hit->x, molecule);
      if (!lines.empty()) {
        text = lineDescription(lines.front());
        ++found;
      }
    }
    benchmark::DoNotOptimize(text);
  }
  state.counters["lines_found"] = static_cast<double>(found);
}

BENCHMARK(BM_PlotProcedure)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_WindowPlot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HoverReadout)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}  // namespace
}  // namespace nelvo::bench

NELVO_QT_BENCHMARK_MAIN()
