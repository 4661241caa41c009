/*
 * Builds the constants that scale line intensities from 296 K to another temperature, and applies
 * them to one line at a time. temperatureScaling checks the partition-sum cover of every selected
 * molecule before it builds anything, so a refused temperature throws and yields no scaling. At
 * exactly 296 K it returns the default object, whose scales() is false. Otherwise it fills the
 * partition ratio of each selected molecule and the four exponent constants. factor multiplies a
 * molecule's ratio by lineFactor, which chooses fused or scalar arithmetic once per process.
 */
#include "temperature_scaling.h"

#include <string>

#include "batch_line_factors.h"
#include "exponential_steps.h"
#include "number_text.h"
#include "partition_sums.h"

namespace nelvo {

namespace {

std::string kelvinText(double kelvin) {
  return writeFloat(kelvin) + " K";
}

// The refusal of kelvin for the lines of molecule, or none when its partition
// sums cover kelvin.
void checkCover(double kelvin, int molecule) {
  // The name is computed up front because each of the three refusals below puts it in its message.
  const std::string name(moleculeName(molecule));
  const std::optional<TemperatureCover> cover = partitionSumCover(principalIsotopologue(molecule));
  if (!cover) throw TemperatureError("There are no partition sums of " + name);
  if (kelvin < cover->lowest) {
    throw TemperatureError(kelvinText(kelvin) + " is below " + kelvinText(cover->lowest) +
                           ", the lowest temperature the partition sums of " + name + " cover");
  }
  // Written as a negation so that NaN, which fails both comparisons, is refused here rather than
  // passing the lowest check above.
  if (!(kelvin <= cover->highest)) {
    throw TemperatureError(kelvinText(kelvin) + " is above " + kelvinText(cover->highest) +
                           ", the highest temperature the partition sums of " + name + " cover");
  }
}

}  // namespace

double TemperatureScaling::factor(int molecule, double energy, double wavenumber) const noexcept {
  return partitionRatio[molecule] * lineFactor(energy, wavenumber);
}

double TemperatureScaling::lineFactor(double energy, double wavenumber) const noexcept {
  // The batches of the scans fuse their multiply-adds where the processor has
  // them: so does each line then.
  static const bool fused = detail::fusedLineFactorAvailable();
  // The static is set on the first call, so every later line takes the same path as the scans'
  // batches and gets the same bits.
  if (fused) return detail::fusedLineFactor(*this, energy, wavenumber);
  return detail::lineFactorOf<detail::ScalarArithmetic<false>>(*this, energy, wavenumber);
}

TemperatureScaling temperatureScaling(double kelvin, const MoleculeSelection& molecules) {
  // Every selected molecule is checked before any ratio is computed, so a throw for the last
  // molecule leaves nothing partly filled.
  for (int molecule = 1; molecule <= kMoleculeCount; ++molecule) {
    if (molecules[molecule - 1]) checkCover(kelvin, molecule);
  }
  TemperatureScaling scaling;
  // The comparison is exact, so 296.0 keeps the default, and no partition sum is evaluated.
  if (kelvin == kReferenceKelvin) return scaling;
  scaling.kelvin = kelvin;
  for (int molecule = 1; molecule <= kMoleculeCount; ++molecule) {
    if (!molecules[molecule - 1]) continue;
    const Isotopologue isotopologue = principalIsotopologue(molecule);
    // The ratio is indexed by molecule number, while the selection is indexed by molecule number -
    // 1.
    scaling.partitionRatio[molecule] =
        partitionSum(isotopologue, kReferenceKelvin) / partitionSum(isotopologue, kelvin);
  }
  // For kelvin = 592 this is c2 × (1/296 − 1/592) = c2/592, and it is positive for any temperature
  // above 296.
  scaling.boltzmann = kSecondRadiationConstant * (1.0 / kReferenceKelvin - 1.0 / kelvin);
  scaling.emissionAtKelvin = -kSecondRadiationConstant / kelvin;
  scaling.emissionAtReference = -kSecondRadiationConstant / kReferenceKelvin;
  // As nu tends to 0, (1 − exp(−c2 nu/T)) / (1 − exp(−c2 nu/296)) tends to 296/T, for example 0.5
  // at 592 K.
  scaling.emissionAtZero = kReferenceKelvin / kelvin;
  return scaling;
}

}  // namespace nelvo
