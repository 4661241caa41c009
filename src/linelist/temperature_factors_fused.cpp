// The temperature's factor with fused multiply-adds, for processors with
// 256-bit instructions and fused multiply-add: one line at a time, and the
// lines of a batch four at a time. Built for such processors function by
// function (the rest of the program stays portable) and chosen at run time.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "batch_line_factors.h"
#include "decimal_to_double.h"
#include "exponentials.h"
#include "fast_fields.h"
#include "paired_build.h"
#include "scan_records.h"
#include "temperature_scaling.h"

#if NELVO_PAIRED_FIELD_READERS
NELVO_PAIRED_BUILD_BEGIN
// After every other header: only these functions take the instruction set.
#include "exponential_steps.h"
#include "paired_fields.h"
#include "temperature_lanes.h"

namespace nelvo::detail {

namespace {

void fourLaneLineFactors(const TemperatureScaling& scaling, const double* wavenumbers,
                         const std::uint64_t* energyDigits, double energyDivisor,
                         std::int64_t count, double* factors) noexcept {
  const __m256d divisors = _mm256_set1_pd(energyDivisor);
  for (std::int64_t i = 0; i < count; i += FourLaneArithmetic::kLanes) {
    _mm256_storeu_pd(factors + i, lineFactorLanes<FourLaneArithmetic>(
                                      scaling, fixedPointLanes(energyDigits + i, divisors),
                                      _mm256_loadu_pd(wavenumbers + i)));
  }
}

}  // namespace

double fusedLineFactor(const TemperatureScaling& scaling, double energy,
                       double wavenumber) noexcept {
  return lineFactorOf<ScalarArithmetic<true>>(scaling, energy, wavenumber);
}

}  // namespace nelvo::detail

NELVO_PAIRED_BUILD_END

namespace nelvo::detail {

bool fusedLineFactorAvailable() noexcept {
  return pairedFieldReadersAvailable();
}

namespace {
std::atomic<bool> wideBuildsWanted{true};
}  // namespace

void chooseWideBuilds(bool chosen) noexcept {
  wideBuildsWanted.store(chosen, std::memory_order_relaxed);
}

bool wideBuildsChosen() noexcept {
  return wideLineFactorsAvailable() && wideBuildsWanted.load(std::memory_order_relaxed);
}

std::vector<BatchLineFactorBuild> batchLineFactorBuilds() {
  std::vector<BatchLineFactorBuild> builds;
  if (wideLineFactorsAvailable()) builds.push_back({"eight lanes", wideLineFactors});
  if (fusedLineFactorAvailable()) builds.push_back({"four lanes", fourLaneLineFactors});
  return builds;
}

BatchLineFactors widestBatchLineFactors() noexcept {
  return wideBuildsChosen() ? wideLineFactors : fourLaneLineFactors;
}

}  // namespace nelvo::detail

#else

namespace nelvo::detail {

double fusedLineFactor(const TemperatureScaling& scaling, double energy,
                       double wavenumber) noexcept {
  return scaling.lineFactor(energy, wavenumber);
}

std::vector<BatchLineFactorBuild> batchLineFactorBuilds() {
  return {};
}

BatchLineFactors widestBatchLineFactors() noexcept {
  return nullptr;
}

bool fusedLineFactorAvailable() noexcept {
  return false;
}

void chooseWideBuilds(bool) noexcept {}

bool wideBuildsChosen() noexcept {
  return false;
}

}  // namespace nelvo::detail

#endif
