#pragma once

#include <array>
#include <span>

// The vibrational bands and molecular constants of the realistic line model.
namespace nelvo::generator {

// Rotational constants of one vibrational level in cm-1. A level of
// rotational quantum number J and projection K (0 <= K <= J) lies at
// B J(J+1) + (A - B) K^2 above the level's origin, a prolate symmetric top that
// stands in for the asymmetric rotors H2O and O3; a linear molecule has no K.
struct Rotor {
  double b = 0.0;
  double a = 0.0;  // 0 for a linear molecule
};

struct Band {
  int molecule = 1;               // 1 = H2O, 2 = CO2, 3 = O3
  int isotopologue = 1;           // 1 the most abundant
  double origin = 0.0;            // band centre in cm-1
  double lowerLevelEnergy = 0.0;  // vibrational energy of the lower level in cm-1
  // Sum of the band's line intensities in cm/molecule when its lower level is
  // the ground state; the lower level's Boltzmann factor and the abundance are
  // applied on top.
  double strength = 0.0;
  double abundance = 1.0;
  Rotor lower, upper;
  bool qBranch = false;     // a perpendicular band with P, Q and R branches
  bool evenLowerJ = false;  // only even J in the lower level (nuclear spin)
  std::array<int, 3> upperVibration{};
  std::array<int, 3> lowerVibration{};
};

// Per-molecule values that do not depend on the band.
struct MoleculeTraits {
  double partitionSum = 1.0;   // at 296 K
  double airWidth = 0.07;      // air half-width at J = 0, cm-1/atm
  double airWidthSlope = 0.0;  // its decrease per J
  double selfWidthFactor = 1.0;
  int temperatureExponent = 75;  // hundredths
  bool oddKTriple = false;       // levels of odd K weigh three times (ortho and para)
};

// Bands of H2O (bending band near 1595 cm-1, stretching bands near 3700),
// CO2 (bending near 667, asymmetric stretch near 2349, with hot bands and the
// 13C species) and O3 (near 1042 and 1103 cm-1).
std::span<const Band> realisticBands();

// molecule 1..3.
const MoleculeTraits& traitsOf(int molecule);

}  // namespace nelvo::generator
