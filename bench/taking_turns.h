#pragma once

// Two commands timed in turns, for a ratio that a shared machine's drift in
// speed leaves alone: the speed moves over seconds, and a benchmark that runs
// one command for seconds and then the other puts the drift on one of them.
#include <benchmark/benchmark.h>

#include <chrono>

namespace nelvo::bench {

// Each iteration runs reference and measured once each, the order changing
// from one iteration to the next, and takes the two runs' time as its own
// (the benchmark is registered with UseManualTime()). The counter "ratio" is
// measured's total time over reference's.
template <typename Reference, typename Measured>
void takeTurns(benchmark::State& state, Reference reference, Measured measured) {
  using Clock = std::chrono::steady_clock;
  const auto secondsOf = [](auto& command) {
    const Clock::time_point start = Clock::now();
    command();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  double referenceSeconds = 0.0;
  double measuredSeconds = 0.0;
  bool measuredFirst = false;
  for (auto _ : state) {
    double referenceRun = 0.0;
    double measuredRun = 0.0;
    if (measuredFirst) {
      measuredRun = secondsOf(measured);
      referenceRun = secondsOf(reference);
    } else {
      referenceRun = secondsOf(reference);
      measuredRun = secondsOf(measured);
    }
    measuredFirst = !measuredFirst;
    referenceSeconds += referenceRun;
    measuredSeconds += measuredRun;
    state.SetIterationTime(referenceRun + measuredRun);
  }
  state.counters["ratio"] = measuredSeconds / referenceSeconds;
}

}  // namespace nelvo::bench
