#pragma once

#include <array>

#include "errors.h"
#include "molecule.h"

// Line intensities at a temperature other than the 296 K the line lists give
// them at:
//   S(T) = S(296) x [Q(296)/Q(T)] x [exp(-c2 E"/T) / exp(-c2 E"/296)]
//                 x [(1 - exp(-c2 nu/T)) / (1 - exp(-c2 nu/296))]
// with Q the partition sum of the line's isotopologue (partition_sums.h), E"
// the lower-state energy and nu the wavenumber, both in cm-1.
namespace nelvo {

inline constexpr double kReferenceKelvin = 296.0;
// The second radiation constant hc/k, in cm K.
inline constexpr double kSecondRadiationConstant = 1.4387769;

// A temperature the partition sums of a molecule's lines do not cover. what()
// names the molecule and its limit:
// "4000 K is above 3500 K, the highest temperature the partition sums of O3 cover".
class TemperatureError : public Error {
 public:
  using Error::Error;
  const char* kind() const noexcept override { return "TemperatureError"; }
};

// What scales the intensities of a scan to one temperature, the constants of
// the formula worked out once. The default, and any made for 296 K, scales
// nothing: the intensities stay exactly as read.
struct TemperatureScaling {
  double kelvin = kReferenceKelvin;
  // Q(296)/Q(T) of the lines of molecule digit d (0 where nothing is known).
  std::array<double, 10> partitionRatio{};
  double boltzmann = 0.0;            // c2 (1/296 - 1/T), in cm
  double emissionAtKelvin = 0.0;     // -c2/T
  double emissionAtReference = 0.0;  // -c2/296
  double emissionAtZero = 1.0;       // the emission ratio's limit at nu = 0: 296/T

  bool scales() const noexcept { return kelvin != kReferenceKelvin; }

  // S(T)/S(296) of a line of molecule digit 0..9 (the factor the scans apply,
  // bit for bit): partitionRatio[molecule] x lineFactor(energy, wavenumber).
  double factor(int molecule, double energy, double wavenumber) const noexcept;
  // The factor but for the partition ratio: the population ratio at the
  // lower-state energy times the emission ratio at the wavenumber.
  double lineFactor(double energy, double wavenumber) const noexcept;
};

// The scaling to kelvin of the lines of each molecule with a true entry in
// molecules (a reduced list's lines are of the molecule's principal
// isotopologue). Throws TemperatureError when kelvin is outside the cover of
// any of them's partition sums (NaN is outside every cover).
TemperatureScaling temperatureScaling(double kelvin, const MoleculeSelection& molecules);

}  // namespace nelvo
