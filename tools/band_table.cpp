#include "band_table.h"

namespace nelvo::generator {
namespace {

constexpr std::array<int, 3> kGround{0, 0, 0};

// Rotational constants: H2O and O3 take B as the mean of their two smaller
// constants.
constexpr Rotor kWaterGround{11.90, 27.88};
constexpr Rotor kCarbonDioxideGround{0.39022, 0.0};
constexpr Rotor kCarbonDioxideBent{0.39064, 0.0};  // one quantum of bending
constexpr Rotor kOzoneGround{0.4200, 3.5537};

// One row per band: molecule, isotopologue, centre, lower level's energy,
// strength, abundance, lower and upper rotor, Q branch, even lower J only,
// upper and lower vibrational quanta.
// clang-format off
const Band kBands[] = {
    // H2O: bending fundamental, its hot band, the 18O species, the two stretches
    {1, 1, 1594.746, 0.0,      8.0e-18, 1.0,    kWaterGround,         {11.90, 31.13},   false, false, {0, 1, 0}, kGround},
    {1, 1, 1556.880, 1594.746, 1.6e-17, 1.0,    {11.90, 31.13},       {11.95, 35.60},   false, false, {0, 2, 0}, {0, 1, 0}},
    {1, 2, 1588.276, 0.0,      8.0e-18, 2.0e-3, {11.77, 27.28},       {11.80, 30.40},   false, false, {0, 1, 0}, kGround},
    {1, 1, 3755.929, 0.0,      6.0e-18, 1.0,    kWaterGround,         {11.66, 26.60},   false, false, {0, 0, 1}, kGround},
    {1, 1, 3657.053, 0.0,      4.0e-19, 1.0,    kWaterGround,         {11.74, 27.10},   false, false, {1, 0, 0}, kGround},
    // CO2: asymmetric stretch, its hot band, the 13C species, bending and two hot bands near it
    {2, 1, 2349.143, 0.0,      1.6e-17, 1.0,    kCarbonDioxideGround, {0.38714, 0.0},   false, true,  {0, 0, 1}, kGround},
    {2, 1, 2336.632, 667.380,  3.2e-17, 1.0,    kCarbonDioxideBent,   {0.38759, 0.0},   false, false, {0, 1, 1}, {0, 1, 0}},
    {2, 2, 2283.488, 0.0,      1.6e-17, 1.1e-2, {0.39024, 0.0},       {0.38705, 0.0},   false, true,  {0, 0, 1}, kGround},
    {2, 1, 667.380,  0.0,      2.0e-18, 1.0,    kCarbonDioxideGround, kCarbonDioxideBent, true, true,  {0, 1, 0}, kGround},
    {2, 1, 618.029,  667.380,  2.0e-18, 1.0,    kCarbonDioxideBent,   {0.39048, 0.0},   true,  false, {1, 0, 0}, {0, 1, 0}},
    {2, 1, 720.805,  667.380,  2.0e-18, 1.0,    kCarbonDioxideBent,   {0.39167, 0.0},   true,  false, {1, 0, 0}, {0, 1, 0}},
    // O3: asymmetric stretch, symmetric stretch, and the hot band from the bending level
    {3, 1, 1042.084, 0.0,      1.4e-17, 1.0,    kOzoneGround,         {0.4165, 3.5009}, false, false, {0, 0, 1}, kGround},
    {3, 1, 1103.137, 0.0,      5.0e-19, 1.0,    kOzoneGround,         {0.4183, 3.5366}, false, false, {1, 0, 0}, kGround},
    {3, 1, 1015.808, 700.931,  1.4e-17, 1.0,    {0.4190, 3.6000},     {0.4175, 3.5300}, false, false, {0, 1, 1}, {0, 1, 0}},
};

const MoleculeTraits kTraits[] = {
    // partition sum, air width, its slope per J, self-width factor, temperature exponent, ortho/para
    {174.6,  0.0999, 0.0008, 5.0, 72, true},   // H2O
    {286.1,  0.0790, 0.0003, 1.3, 75, false},  // CO2
    {3483.0, 0.0760, 0.0002, 1.3, 76, false},  // O3
};
// clang-format on

}  // namespace

std::span<const Band> realisticBands() {
  return kBands;
}

const MoleculeTraits& traitsOf(int molecule) {
  return kTraits[molecule - 1];
}

}  // namespace nelvo::generator
