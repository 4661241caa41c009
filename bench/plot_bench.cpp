// The plot button's whole path on a 10-million-line file (scan, filling the
// series, one render of the chart at 696 x 441) next to a plain block read of
// the same file (target <= 2x at 10 million lines, <= 2.5x at 46 million), and
// the peak memory per plotted line above the empty chart (target <= 17 bytes);
// and the plot at 1500 K next to the plot at 296 K (target <= 1.1x, also at 46
// million lines: NELVO_PLOT_LINES=46000000, as bench/temperature_ratios.sh runs it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_files.h"
#include "plain_read.h"
#include "plot/line_list_plot.h"
#include "qt_bench_main.h"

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

// Every line plotted with its intensity at kelvin.
void plotAllLines(benchmark::State& state, double kelvin) {
  const std::string path = benchFile("reduced", lineCount());
  LineChart chart;
  chart.resize(696, 441);
  defineLineListChart(chart);
  LineListPlot plot(chart);
  const MoleculeSelection all{true, true, true};
  plot.applyViewState(refreshViewState({all, PlotQuantity::Intensities, false, 0, kelvin}));
  const ScanRequest request{
      0.0, 1e9, ScanQuantity::Intensities, all, kIntensityFactor, temperatureScaling(kelvin, all)};
  chart.renderImage();  // the empty chart's drawing buffers are no memory per line
  // Taken once: later runs find the chunks the earlier ones released kept for reuse, which
  // count as the chart's.
  static const double emptyChart = statusBytes("VmRSS");
  static const double emptyChartAnonymous = statusBytes("RssAnon");

  std::int64_t lines = 0;
  for (auto _ : state) {
    lines = plot.plot(path, request);
    benchmark::DoNotOptimize(chart.renderImage());
  }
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

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlotAllLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlotAllLinesAt1500K)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace nelvo::bench

NELVO_QT_BENCHMARK_MAIN()
