#include "linelist/temperature_scaling.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "linelist/batch_line_factors.h"
#include "linelist/exponential_steps.h"

namespace nelvo {
namespace {

// Q(296 K) by 4-point Lagrange interpolation over the rows at 260, 280, 300
// and 320 K, and Q at rows of the table, for H2O, CO2 and O3.
constexpr long double kQAt296[] = {174.5812264L, 286.093948L, 3483.736752L};
struct Row {
  double kelvin;
  long double q[3];
};
constexpr Row kRows[] = {{220, {112.2112L, 201.242L, 2157.688L}},
                         {1000, {1218.069L, 2838.473L, 53437.5L}},
                         {1500, {2712.101L, 9291.468L, 192681.7L}}};

// S(T)/S(296 K) written out from the formula, in long double.
long double expectedFactor(int molecule, const Row& row, long double energy, long double nu) {
  const long double c2 = 1.4387769L;
  const long double t = row.kelvin;
  return kQAt296[molecule - 1] / row.q[molecule - 1] *
         (std::exp(-c2 * energy / t) / std::exp(-c2 * energy / 296.0L)) *
         ((1.0L - std::exp(-c2 * nu / t)) / (1.0L - std::exp(-c2 * nu / 296.0L)));
}

// Lines of each molecule at low and high lower-state energy and wavenumber.
TEST(TemperatureScaling, ScalesEachLineByTheFormula) {
  for (const Row& row : kRows) {
    const TemperatureScaling scaling = temperatureScaling(row.kelvin, {true, true, true});
    ASSERT_TRUE(scaling.scales());
    for (int molecule = 1; molecule <= kMoleculeCount; ++molecule) {
      for (const double energy : {0.0, 25.3, 1500.0, 7500.0}) {
        for (const double nu : {0.02, 1042.5, 9000.0, 25000.0}) {
          SCOPED_TRACE(std::to_string(row.kelvin) + " K, molecule " + std::to_string(molecule) +
                       ", E\" " + std::to_string(energy) + ", nu " + std::to_string(nu));
          const long double expected = expectedFactor(molecule, row, energy, nu);
          const double actual = scaling.factor(molecule, energy, nu);
          EXPECT_NEAR(actual / expected, 1.0L, 2e-12L) << actual << " vs " << double(expected);
        }
      }
    }
  }
}

// At nu = 0 the emission ratio is its limit, 296/T, rather than 0/0.
TEST(TemperatureScaling, TakesTheEmissionLimitAtZeroWavenumber) {
  const TemperatureScaling scaling = temperatureScaling(1000, {true, false, false});
  const double expected = static_cast<double>(kQAt296[0] / kRows[1].q[0]) * (296.0 / 1000.0);
  EXPECT_NEAR(scaling.factor(1, 0.0, 0.0), expected, expected * 1e-12);
}

TEST(TemperatureScaling, ScalesNothingAt296K) {
  EXPECT_FALSE(temperatureScaling(296, {true, true, true}).scales());
  EXPECT_FALSE(TemperatureScaling{}.scales());
}

// Temperatures outside the partition sums of a ticked molecule are refused,
// naming the molecule and its limit; unticked molecules do not count.
TEST(TemperatureScaling, RefusesTemperaturesTheTablesDoNotCover) {
  struct Refusal {
    double kelvin;
    MoleculeSelection molecules;
    const char* message;
  };
  const Refusal refusals[] = {
      {0.5,
       {true, true, true},
       "0.5 K is below 1 K, the lowest temperature the partition sums of H2O cover"},
      {0,
       {false, false, true},
       "0 K is below 1 K, the lowest temperature the partition sums of O3 cover"},
      {-300,
       {false, true, false},
       "-300 K is below 1 K, the lowest temperature the partition sums of CO2 cover"},
      {3500.5,
       {true, true, true},
       "3500.5 K is above 3500 K, the highest temperature the partition sums of O3 cover"},
      {5001,
       {true, false, false},
       "5001 K is above 5000 K, the highest temperature the partition sums of H2O cover"},
      {std::numeric_limits<double>::quiet_NaN(),
       {false, true, false},
       "NAN K is above 5000 K, the highest temperature the partition sums of CO2 cover"},
  };
  for (const Refusal& refusal : refusals) {
    try {
      temperatureScaling(refusal.kelvin, refusal.molecules);
      ADD_FAILURE() << refusal.kelvin << " K was not refused";
    } catch (const TemperatureError& error) {
      EXPECT_STREQ(error.what(), refusal.message);
    }
  }
  EXPECT_NO_THROW(temperatureScaling(4000, {true, true, false}));
  EXPECT_NO_THROW(temperatureScaling(3500, {true, true, true}));
  EXPECT_NO_THROW(temperatureScaling(1, {true, true, true}));
}

// The exponentials the factor is made of, against the standard library's, over
// their range: 0 below it and infinity above, exp(x) - 1 near 0 and away from it;
// with each multiply-add fused and with each rounded twice.
template <typename Arithmetic>
void expectStandardExponentials() {
  for (double x = -720.0; x < 720.0; x += 0.0137) {
    const double actual = detail::exponential<Arithmetic>(x);
    if (x < detail::kExpLowest) {
      EXPECT_EQ(actual, 0.0) << x;
    } else if (x > detail::kExpHighest) {
      EXPECT_EQ(actual, std::numeric_limits<double>::infinity()) << x;
    } else {
      EXPECT_NEAR(actual / std::exp(x), 1.0, 4 * DBL_EPSILON) << x;
    }
  }
  for (double x = -3.0; x < 3.0; x += 0.000731) {
    EXPECT_NEAR(detail::exponentialMinusOne<Arithmetic>(x) / std::expm1(x), 1.0, 1e-13) << x;
  }
  for (const double x : {1e-300, -1e-12, 0.00999, -0.00999}) {
    EXPECT_NEAR(detail::exponentialMinusOne<Arithmetic>(x) / std::expm1(x), 1.0, 4 * DBL_EPSILON)
        << x;
  }
}

TEST(TemperatureScaling, ExponentialsAgreeWithTheStandardOnes) {
  expectStandardExponentials<detail::ScalarArithmetic<true>>();
  expectStandardExponentials<detail::ScalarArithmetic<false>>();
}

// Each build of a batch's factors gives every line's factor bit for bit as the
// one-line factor: lines it takes lanes at a time, and lines at the edges of the
// factor's range among them (a wavenumber near 0, where exp(x) - 1 takes its
// series or the emission ratio its limit, or so high, or an energy so high,
// that an exponential leaves its range), at temperatures below and above 296 K.
TEST(TemperatureScaling, EveryBatchBuildGivesTheOneLineFactor) {
  const std::vector<detail::BatchLineFactorBuild> builds = detail::batchLineFactorBuilds();
  if (builds.empty()) GTEST_SKIP() << "no batch build on this processor";
  // Energies as their digits over 10^4: two 8-digit integers each, the first in
  // the low half.
  const double energies[] = {0.0, 7.5, 1234.5678, 10600.0, 45000.0, 155000.0, 999999.99};
  const double wavenumbers[] = {0.0,    0.000001, 0.5,     2.08,    9.99,     36.0,
                                1042.5, 7700.0,   39000.0, 98000.0, 150000.0, 999999.99999};
  std::vector<std::uint64_t> digits;
  std::vector<double> energyOf;
  std::vector<double> wavenumberOf;
  for (const double nu : wavenumbers) {
    for (const double energy : energies) {
      const auto whole = static_cast<std::uint64_t>(std::llround(energy * 1e4));
      digits.push_back(whole / 100000000 | (whole % 100000000) << 32);
      energyOf.push_back(static_cast<double>(whole) / 1e4);
      wavenumberOf.push_back(nu);
    }
  }
  // Runs of plain lines too, so that whole groups of lanes are taken together.
  for (int i = 0; i < 64; ++i) {
    const auto whole = static_cast<std::uint64_t>(i * 98765 + 4321);
    digits.push_back(whole / 100000000 | (whole % 100000000) << 32);
    energyOf.push_back(static_cast<double>(whole) / 1e4);
    wavenumberOf.push_back(500.0 + 61.3 * i);
  }
  const auto count = static_cast<std::int64_t>(digits.size());
  digits.resize(digits.size() + 8, 0);
  wavenumberOf.resize(wavenumberOf.size() + 8, 1000.0);
  std::vector<double> factors(wavenumberOf.size());
  for (const double kelvin : {20.0, 220.0, 1500.0, 5000.0}) {
    const TemperatureScaling scaling = temperatureScaling(kelvin, {true, false, false});
    for (const auto& build : builds) {
      SCOPED_TRACE(std::string(build.name) + " at " + std::to_string(kelvin) + " K");
      build.factors(scaling, wavenumberOf.data(), digits.data(), 1e4, count, factors.data());
      for (std::int64_t i = 0; i < count; ++i) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(factors[i]),
                  std::bit_cast<std::uint64_t>(scaling.lineFactor(energyOf[i], wavenumberOf[i])))
            << "energy " << energyOf[i] << ", wavenumber " << wavenumberOf[i];
      }
    }
  }
}

// The batch builds read each energy from its digits over a power of ten as the
// general reader does (the correctly rounded quotient): random digits of every
// length up to 150000 cm-1, over each divisor a field's layout may give.
TEST(TemperatureScaling, EveryBatchBuildReadsEnergiesAsTheGeneralReader) {
  const std::vector<detail::BatchLineFactorBuild> builds = detail::batchLineFactorBuilds();
  if (builds.empty()) GTEST_SKIP() << "no batch build on this processor";
  std::mt19937_64 random(296);
  constexpr std::int64_t kLines = 4096;
  std::vector<std::uint64_t> digits(kLines);
  std::vector<std::uint64_t> wholes(kLines);
  const std::vector<double> wavenumbers(kLines, 2000.0);
  std::vector<double> factors(kLines);
  // The population factor stays in range for every energy here.
  const TemperatureScaling scaling = temperatureScaling(5000, {true, false, false});
  for (int power = 1; power <= 9; ++power) {
    const double divisor = std::pow(10.0, power);
    for (std::int64_t i = 0; i < kLines; ++i) {
      const auto largest = static_cast<std::uint64_t>(150000 * divisor) >> (i % 30);
      wholes[i] = random() % (largest + 1);
      digits[i] = wholes[i] / 100000000 | (wholes[i] % 100000000) << 32;
    }
    for (const auto& build : builds) {
      build.factors(scaling, wavenumbers.data(), digits.data(), divisor, kLines, factors.data());
      for (std::int64_t i = 0; i < kLines; ++i) {
        const double energy = static_cast<double>(wholes[i]) / divisor;
        ASSERT_EQ(factors[i], scaling.lineFactor(energy, 2000.0))
            << build.name << ": " << wholes[i] << " / " << divisor;
      }
    }
  }
}

}  // namespace
}  // namespace nelvo
