#pragma once

// The main block of the benchmarks that need a QApplication: headless unless
// QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>

namespace nelvo::bench {

inline int runQtBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace nelvo::bench

#define NELVO_QT_BENCHMARK_MAIN()                     \
  int main(int argc, char** argv) {                   \
    return nelvo::bench::runQtBenchmarks(argc, argv); \
  }
