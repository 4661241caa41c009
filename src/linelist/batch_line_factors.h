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

// The widest of them chosen (chooseWideBuilds()); only where there is one.
BatchLineFactors widestBatchLineFactors() noexcept;

// Whether the scans take the 512-bit builds where the processor has them
// (true at first): the tests turn them off to run the others on such a
// processor too. Set only while no scan runs.
void chooseWideBuilds(bool chosen) noexcept;
bool wideBuildsChosen() noexcept;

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

// The layout a reduced record's energy field is read in (the one a scan last
// learnt), lane by lane of the 16 bytes that end the field: what is subtracted
// from the byte and the largest difference that fits, which difference lands
// where before the digits are summed, and 0xFF in the digit lanes (where a
// space reads as a zero); and the bit of the lane after the last digit lane.
struct EnergyFieldLayout {
  std::uint8_t offset[16];
  std::uint8_t limit[16];
  std::uint8_t gather[16];
  std::uint8_t digitLanes[16];
  std::uint32_t pastDigits;
};

// The energies' digits of the first count reduced records at text (two
// 8-digit integers each), four records at a time, where the processor has
// 512-bit instructions (wideLineFactorsAvailable()), each as the paired scan's
// reader of one record gives them: up to the first group of four with a
// record in another layout. Returns how many were read, a multiple of four.
std::int64_t wideEnergyDigits(const char* text, std::int64_t count, const EnergyFieldLayout& layout,
                              std::uint64_t* digits) noexcept;

}  // namespace nelvo::detail
