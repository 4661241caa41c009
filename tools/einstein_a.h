#pragma once

#include <cmath>

namespace nelvo::generator {

// Second radiation constant hc/k in cm K, and the reference temperature in K.
inline constexpr double kRadiationC2 = 1.4387770;
inline constexpr double kReferenceTemperature = 296.0;

// The Einstein A coefficient (s-1) of a line of the given intensity
// (cm/molecule at 296 K), wavenumber (cm-1), lower-state energy (cm-1) and
// upper statistical weight, for a molecule of the given partition sum and
// isotopic abundance. Wavenumbers below 1 cm-1 are taken as 1 so that the
// stimulated-emission term never vanishes.
inline double einsteinA(double intensity, double wavenumber, double lowerEnergy, int upperWeight,
                        double partitionSum, double abundance) {
  constexpr double kLightSpeed = 2.99792458e10;  // cm/s
  constexpr double kPi = 3.14159265358979323846;
  const double nu = wavenumber < 1.0 ? 1.0 : wavenumber;
  const double population = std::exp(-kRadiationC2 * lowerEnergy / kReferenceTemperature);
  const double stimulated = 1.0 - std::exp(-kRadiationC2 * nu / kReferenceTemperature);
  return intensity * 8.0 * kPi * kLightSpeed * nu * nu * partitionSum /
         (abundance * upperWeight * population * stimulated);
}

}  // namespace nelvo::generator
