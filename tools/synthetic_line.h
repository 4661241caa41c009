#pragma once

#include <array>
#include <cstdint>

namespace nelvo::generator {

// The values of one synthetic line, held in the units its text fields are
// written in, so that every form of a line writes the same numbers exactly.
struct SyntheticLine {
  std::uint64_t wavenumberMicro = 0;    // wavenumber in 1e-6 cm-1, at most 99999999999
  std::uint64_t mantissa = 1000;        // 1000..9999: intensity 0.mantissa E-exponent
  std::uint64_t exponent = 18;          // 18..29, so the intensity is within [1e-30, 1e-18)
  std::uint64_t halfWidth = 400;        // 400..999: air half-width .0ddd cm-1/atm (1e-4 units)
  std::uint64_t energyUnits = 0;        // lower-state energy in 1e-4 cm-1, below 1e8
  int molecule = 1;                     // 1..3, or 4..12 for lines of other molecules
  int isotopologue = 1;                 // 1..9
  int selfWidth = 100;                  // 0..999: self half-width 0.ddd cm-1/atm
  int temperatureExponent = 50;         // 0..99: 0.dd
  int shiftMicro = 0;                   // 0..9999: pressure shift -0.00dddd cm-1/atm
  double einsteinA = 1.0;               // s-1, positive
  std::array<int, 3> upperVibration{};  // three vibrational quanta, 0..9 each
  std::array<int, 3> lowerVibration{};
  std::array<int, 3> upperRotation{};  // J, Ka, Kc, 0..999 each
  std::array<int, 3> lowerRotation{};
  int upperWeight = 1;  // statistical weights, 0..99999
  int lowerWeight = 1;
};

}  // namespace nelvo::generator
