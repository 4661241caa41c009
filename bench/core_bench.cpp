// The core's reading speed next to a plain block read of the same file:
//   scan / plain read of a 20-million-record line list (target <= 1.25x on two
//   processors, <= 1.6x on one),
//   conversion / plain read of its full-width source (target <= 3x),
//   conversion / plain read of a 160-column catalogue source (target <= 3x).
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench_files.h"
#include "linelist/converter.h"
#include "linelist/line_scan.h"
#include "plain_read.h"

namespace nelvo::bench {
namespace {

constexpr std::int64_t kScanLines = 20'000'000;
constexpr std::int64_t kConvertLines = 4'000'000;

// Takes every point as `nelvo lines --count` does, folding the values into a
// checksum (a cheap integer step, no chain of floating-point additions).
class CountingSink : public PointSink {
 public:
  void addPoint(int, double, double y) override { checksum ^= std::bit_cast<std::uint64_t>(y); }
  void addPoints(std::span<const ScanPoint> points) override {
    for (const ScanPoint& point : points) addPoint(point.molecule, point.x, point.y);
  }
  std::uint64_t checksum = 0;
};

void BM_PlainReadReduced(benchmark::State& state) {
  const std::string path = benchFile("reduced", kScanLines);
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(path));
}

// Every line's intensity at 296 K, or at kelvin (each line's energy read and
// its factor worked out as it is scanned).
void scanAllIntensities(benchmark::State& state, double kelvin) {
  const std::string path = benchFile("reduced", kScanLines);
  ScanRequest request{0.0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1e25};
  request.temperature = temperatureScaling(kelvin, request.ticked);
  std::int64_t lines = 0;
  for (auto _ : state) {
    CountingSink sink;
    lines = scanLines(path, request, sink);
    benchmark::DoNotOptimize(sink.checksum);
  }
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_ScanAllIntensities(benchmark::State& state) {
  scanAllIntensities(state, kReferenceKelvin);
}

// Target: <= 1.1x BM_ScanAllIntensities.
void BM_ScanAllIntensitiesAt1500K(benchmark::State& state) {
  scanAllIntensities(state, 1500);
}

void BM_PlainReadFullWidth(benchmark::State& state) {
  const std::string path = benchFile("full", kConvertLines);
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(path));
}

void BM_ConvertFullWidth(benchmark::State& state) {
  const std::string path = benchFile("full", kConvertLines);
  const std::string target = path + ".reduced";
  for (auto _ : state) {
    // Freeing the previous output's pages is the file system's work, not the
    // conversion's: it happens outside the timed part.
    state.PauseTiming();
    std::remove(target.c_str());
    state.ResumeTiming();
    benchmark::DoNotOptimize(convertFullWidth(path, target).converted);
  }
  std::remove(target.c_str());
}

// The 160-column source: the generator's catalogue lines, 3 % of other molecules.
std::string columns160File(std::int64_t lines) {
  return benchFile("160", lines, "--other-molecules 3");
}

void BM_PlainRead160(benchmark::State& state) {
  const std::string path = columns160File(kConvertLines);
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(path));
}

void BM_Convert160(benchmark::State& state) {
  const std::string path = columns160File(kConvertLines);
  const std::string target = path + ".reduced";
  ConversionCount count;
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(target.c_str());
    state.ResumeTiming();
    count = convertLineList(path, target, SourceForm::Columns160);
    benchmark::DoNotOptimize(count.converted);
  }
  state.counters["converted"] = static_cast<double>(count.converted);
  std::remove(target.c_str());
}

BENCHMARK(BM_PlainReadReduced)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ScanAllIntensities)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ScanAllIntensitiesAt1500K)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlainReadFullWidth)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ConvertFullWidth)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlainRead160)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Convert160)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace nelvo::bench

BENCHMARK_MAIN();
