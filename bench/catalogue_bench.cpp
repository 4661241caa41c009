// A 160-column catalogue read in place next to a plain block read of the same
// file (NELVO_CATALOGUE_LINES lines, 10 million unless it says otherwise):
//   a scan of every line's intensity, every molecule ticked (target <= 1.3x on
//   two processors),
//   the plot button's path over every line (scan, series, one render at
//   696 x 441; target <= 2x), with the peak memory per plotted line above the
//   empty chart (as for a reduced list: about 17 bytes).
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_files.h"
#include "plain_read.h"
#include "plot/line_list_plot.h"
#include "qt_bench_main.h"

namespace nelvo::bench {
namespace {

std::int64_t lineCount() {
  const char* lines = std::getenv("NELVO_CATALOGUE_LINES");
  return lines ? std::atoll(lines) : 10'000'000;
}

std::string catalogueFile() {
  return benchFile("160", lineCount());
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

class CountingSink : public PointSink {
 public:
  void addPoint(int, double, double y) override { checksum ^= std::bit_cast<std::uint64_t>(y); }
  void addPoints(std::span<const ScanPoint> points) override {
    for (const ScanPoint& point : points) addPoint(point.molecule, point.x, point.y);
  }
  std::uint64_t checksum = 0;
};

void BM_PlainReadCatalogue(benchmark::State& state) {
  const std::string path = catalogueFile();
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(path));
}

void BM_ScanCatalogue(benchmark::State& state) {
  const std::string path = catalogueFile();
  ScanRequest request;
  request.lower = 0.0;
  request.upper = 1e9;
  request.ticked.fill(true);
  request.scale = 1e25;
  std::int64_t lines = 0;
  for (auto _ : state) {
    CountingSink sink;
    lines = scanLines(path, request, sink);
    benchmark::DoNotOptimize(sink.checksum);
  }
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_PlotCatalogue(benchmark::State& state) {
  const std::string path = catalogueFile();
  LineChart chart;
  chart.resize(696, 441);
  defineLineListChart(chart);
  LineListPlot plot(chart);
  const MoleculeSelection three{true, true, true};
  plot.applyViewState(
      refreshViewState({three, PlotQuantity::Intensities, false, 0, kReferenceKelvin}));
  ScanRequest request;
  request.lower = 0.0;
  request.upper = 1e9;
  request.ticked = three;
  request.scale = kIntensityFactor;
  chart.renderImage();
  static const double emptyChart = statusBytes("VmRSS");
  std::int64_t lines = 0;
  for (auto _ : state) {
    lines = plot.plot(path, request);
    benchmark::DoNotOptimize(chart.renderImage());
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["peak_bytes_per_line"] =
      (statusBytes("VmHWM") - emptyChart) / static_cast<double>(lines);
}

BENCHMARK(BM_PlainReadCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ScanCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlotCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace nelvo::bench

NELVO_QT_BENCHMARK_MAIN()
