// The core's reading speed next to a plain block read of the same file:
//   scan / plain read of a 20-million-record line list (target <= 1.25x on two
//   processors, <= 1.6x on one),
//   conversion / plain read of its full-width source (target <= 3x),
//   conversion / plain read of a 160-column catalogue source (target <= 3x).
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  std::uint64_t checksum = 0;
};

void BM_PlainReadReduced(benchmark::State& state) {
  const std::string path = benchFile("reduced", kScanLines);
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(path));
}

void BM_ScanAllIntensities(benchmark::State& state) {
  const std::string path = benchFile("reduced", kScanLines);
  ScanRequest request{0.0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1e25};
  std::int64_t lines = 0;
  for (auto _ : state) {
    CountingSink sink;
    lines = scanLines(path, request, sink);
    benchmark::DoNotOptimize(sink.checksum);
  }
  state.counters["lines"] = static_cast<double>(lines);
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

// A 160-column catalogue source of the given number of lines, made on first
// use next to the generator's files: ascending wavenumbers, the three molecules
// and a few lines of others, the numbers in the catalogue's formats.
std::string columns160File(std::int64_t lines) {
  const char* folder = std::getenv("NELVO_BENCH_DATA");
  const std::filesystem::path dir = folder ? folder : NELVO_DEFAULT_BENCH_DATA;
  const std::filesystem::path path = dir / ("columns160-" + std::to_string(lines) + ".txt");
  if (std::filesystem::exists(path)) return path.string();
  std::filesystem::create_directories(dir);
  const std::filesystem::path part = path.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary);
    std::uint64_t state = 7;
    const auto next = [&state] {
      state = state * 6364136223846793005u + 1442695040888963407u;
      return state >> 33;
    };
    char line[200];
    for (std::int64_t i = 0; i < lines; ++i) {
      const std::uint64_t draw = next();
      const int molecule = draw % 100 < 97 ? 1 + static_cast<int>(draw % 3) : 4 + draw % 40;
      const double wavenumber =
          500.0 + 9000.0 * static_cast<double>(i) / static_cast<double>(lines);
      const int length = std::snprintf(
          line, sizeof line,
          "%2d1%12.6f %5.3fE-%02d 1.234E-02.%04d.%04d%10.4f0.75-.002000"
          "          0 1 0          0 0 0  5  2  3        4  2  2      "
          "465554 5 8 2 2 1    11.0    9.0  \r\n",
          molecule, wavenumber, 1.0 + static_cast<double>(next() % 9000) / 1000.0,
          18 + static_cast<int>(next() % 12), static_cast<int>(next() % 1000),
          static_cast<int>(next() % 1000), static_cast<double>(next() % 100'000'000) / 1e4);
      out.write(line, length);
    }
  }
  std::filesystem::rename(part, path);
  return path.string();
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
BENCHMARK(BM_PlainReadFullWidth)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ConvertFullWidth)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlainRead160)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Convert160)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace nelvo::bench

BENCHMARK_MAIN();
