// `nelvo lines` writing CSV, next to a plain block read of the same file:
//   the tool's CSV of every line of a 10-million-record line list, written to
//   /dev/null / plain read (target <= 4x);
//   the same at 1500 K / at 296 K (target <= 1.2x), also with --quantity all,
//   best measured by the two in turns.
// The tool runs as its own process, as a script runs it; starting it costs a
// few milliseconds of the second or so measured.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench_files.h"
#include "plain_read.h"
#include "taking_turns.h"

namespace nelvo::bench {
namespace {

constexpr std::int64_t kCsvLines = 10'000'000;

void runTool(const std::string& arguments) {
  const std::string command = std::string("'") + NELVO_TOOL + "' " + arguments + " >/dev/null";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("failed: " + command);
  }
}

void BM_PlainReadReduced(benchmark::State& state) {
  const std::string path = benchFile("reduced", kCsvLines);
  for (auto _ : state) benchmark::DoNotOptimize(plainRead(path));
}

void BM_LinesCsv(benchmark::State& state) {
  const std::string path = benchFile("reduced", kCsvLines);
  for (auto _ : state) runTool("lines '" + path + "'");
}

void BM_LinesCsvAllFields(benchmark::State& state) {
  const std::string path = benchFile("reduced", kCsvLines);
  for (auto _ : state) runTool("lines '" + path + "' --quantity all");
}

void BM_LinesCsvAt1500K(benchmark::State& state) {
  const std::string path = benchFile("reduced", kCsvLines);
  for (auto _ : state) runTool("lines '" + path + "' --temperature 1500");
}

void BM_LinesCsvAllFieldsAt1500K(benchmark::State& state) {
  const std::string path = benchFile("reduced", kCsvLines);
  for (auto _ : state) runTool("lines '" + path + "' --quantity all --temperature 1500");
}

// `lines` at 1500 K and at 296 K in turns (taking_turns.h), the counter
// "ratio" the first's time over the second's (target <= 1.2).
void BM_LinesCsvAt1500KOverAt296K(benchmark::State& state) {
  const std::string path = benchFile("reduced", kCsvLines);
  takeTurns(
      state, [&] { runTool("lines '" + path + "'"); },
      [&] { runTool("lines '" + path + "' --temperature 1500"); });
}

void BM_LinesCsvAllFieldsAt1500KOverAt296K(benchmark::State& state) {
  const std::string path = benchFile("reduced", kCsvLines);
  takeTurns(
      state, [&] { runTool("lines '" + path + "' --quantity all"); },
      [&] { runTool("lines '" + path + "' --quantity all --temperature 1500"); });
}

BENCHMARK(BM_PlainReadReduced)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LinesCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_LinesCsvAllFields)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_LinesCsvAt1500K)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_LinesCsvAllFieldsAt1500K)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_LinesCsvAt1500KOverAt296K)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(8.0);
BENCHMARK(BM_LinesCsvAllFieldsAt1500KOverAt296K)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(8.0);

}  // namespace
}  // namespace nelvo::bench

BENCHMARK_MAIN();
