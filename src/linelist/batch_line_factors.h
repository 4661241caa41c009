#pragma once

#include <cstdint>
#include <vector>

#include "temperature_scaling.h"

// The temperature's factor (TemperatureScaling::lineFactor, but for the
// partition ratio) of many lines at a time, for the scans that read a batch's
// energies as digits: builds for processors with 256-bit instructions and
// fused multiply-add (four lines at a time) and with 512-bit ones (eight),
// each giving every factor bit for bit as the one-line factor.
namespace nelvo::detail {

// The factors of the first count lines, from their wavenumbers and their
// energies' digits (two 8-digit integers each, as fixedPointLanes() takes them)
// over energyDivisor; the lines up to the next multiple of eight are read and
// written.
using BatchLineFactors = void (*)(const TemperatureScaling& scaling, const double* wavenumbers,
                                  const std::uint64_t* energyDigits, double energyDivisor,
                                  std::int64_t count, double* factors) noexcept;

struct BatchLineFactorBuild {
  const char* name;
  BatchLineFactors factors;
};

// The builds this processor runs, the widest first (none without 256-bit
// instructions and fused multiply-add).
std::vector<BatchLineFactorBuild> batchLineFactorBuilds();

// The widest of them; only where there is one.
BatchLineFactors widestBatchLineFactors() noexcept;

// Whether the one-line factor fuses its multiply-adds, as the batch builds do:
// where the processor has them (fusedLineFactor), so that every scan agrees.
bool fusedLineFactorAvailable() noexcept;
double fusedLineFactor(const TemperatureScaling& scaling, double energy,
                       double wavenumber) noexcept;

// The eight-lane build, where the processor has 512-bit instructions.
bool wideLineFactorsAvailable() noexcept;
void wideLineFactors(const TemperatureScaling& scaling, const double* wavenumbers,
                     const std::uint64_t* energyDigits, double energyDivisor, std::int64_t count,
                     double* factors) noexcept;

}  // namespace nelvo::detail
