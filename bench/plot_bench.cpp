// The plot button's whole path on a 10-million-line file (scan, filling the
// series, one render of the chart at 696 x 441) next to a plain block read of
// the same file (target <= 2x at 10 million lines, <= 2.5x at 46 million), and
// the peak memory per plotted line above the empty chart (target <= 17 bytes);
// and the plot at 1500 K next to the plot at 296 K (target <= 1.1x, also at 46
// million lines: NELVO_PLOT_LINES=46000000, as bench/temperature_ratios.sh runs
// it), best measured by the two in turns.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_files.h"
#include "plain_read.h"
#include "plot/line_list_plot.h"
#include "qt_bench_main.h"
#include "taking_turns.h"

namespace nelvo::bench {
namespace {

// 10 million lines unless NELVO_PLOT_LINES says otherwise.
std::int64_t lineCount() {
  const char* lines = std::getenv("NELVO_PLOT_LINES");
  return lines ? std::atoll(lines) : 10'000'000;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double statusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return 1024.0 * std::stod(line.substr(field.size() + 1));
  }
  return 0.0;
}

void BM_PlainRead(benchmark::State& state) {
  const std::string path = benchFile("reduced", lineCount());
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(path));
}

// A chart of the window's size that plots every line with its intensity at
// kelvin: the plot button's whole path.
class AllLinesChart {
 public:
  explicit AllLinesChart(double kelvin)
      : request_{0.0,
                 1e9,
                 ScanQuantity::Intensities,
                 kAllMolecules,
                 kIntensityFactor,
                 temperatureScaling(kelvin, kAllMolecules)} {
    chart_.resize(696, 441);
    defineLineListChart(chart_);
    plot_.applyViewState(
        refreshViewState({kAllMolecules, PlotQuantity::Intensities, false, 0, kelvin}));
    chart_.renderImage();  // the empty chart's drawing buffers are no memory per line
  }

  // Scans the file into the chart and draws it; returns the lines plotted.
  std::int64_t plotAndDraw(const std::string& path) {
    const std::int64_t lines = plot_.plot(path, request_);
    benchmark::DoNotOptimize(chart_.renderImage());
    return lines;
  }

 private:
  static constexpr MoleculeSelection kAllMolecules{true, true, true};
  LineChart chart_;
  LineListPlot plot_{chart_};
  const ScanRequest request_;
};

// Every line plotted with its intensity at kelvin.
void plotAllLines(benchmark::State& state, double kelvin) {
  const std::string path = benchFile("reduced", lineCount());
  AllLinesChart chart(kelvin);
  // Taken once: later runs find the chunks the earlier ones released kept for reuse, which
  // count as the chart's.
  static const double emptyChart = statusBytes("VmRSS");
  static const double emptyChartAnonymous = statusBytes("RssAnon");

  std::int64_t lines = 0;
  for (auto _ : state) lines = chart.plotAndDraw(path);
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["peak_bytes_per_line"] =
      (statusBytes("VmHWM") - emptyChart) / static_cast<double>(lines);
  // The process's own memory once the chart is drawn, without the file's pages the scan had
  // mapped at its peak.
  state.counters["anon_bytes_per_line"] =
      (statusBytes("RssAnon") - emptyChartAnonymous) / static_cast<double>(lines);
}

void BM_PlotAllLines(benchmark::State& state) {
  plotAllLines(state, kReferenceKelvin);
}

// The same at 1500 K: target <= 1.1x BM_PlotAllLines.
void BM_PlotAllLinesAt1500K(benchmark::State& state) {
  plotAllLines(state, 1500);
}

// The plot at 1500 K and the plot at 296 K in turns (taking_turns.h): the
// counter "ratio" is the first's time over the second's (target <= 1.1).
void BM_PlotAt1500KOverPlotAt296K(benchmark::State& state) {
  const std::string path = benchFile("reduced", lineCount());
  AllLinesChart atReference(kReferenceKelvin);
  AllLinesChart at1500(1500);
  takeTurns(
      state, [&] { atReference.plotAndDraw(path); }, [&] { at1500.plotAndDraw(path); });
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlotAllLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlotAllLinesAt1500K)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlotAt1500KOverPlotAt296K)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(6.0);

}  // namespace
}  // namespace nelvo::bench

NELVO_QT_BENCHMARK_MAIN()
