/*
 * Expands realisticBands() once into a wavenumber-sorted table of model lines and serves seeded
 * random subsets of it as SyntheticLine values. addBand turns each band into P, Q and R
 * transitions scaled to the band's strength, buildModel filters and sorts them, and model() keeps
 * the result in one static vector shared by every BandLines and by bandLineCount. The constructor
 * binary-searches that vector for the range, then picks and sorts indexes. Each next() converts
 * the following index with toSyntheticLine and scatters its intensity using the same generator.
 */
#include "band_lines.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "band_table.h"
#include "einstein_a.h"
#include "random_draws.h"

namespace nelvo::generator {
namespace {

constexpr double kWeakest = 1.35e-30;  // 1e-30 times exp(0.3): the scatter keeps it >= 1e-30
constexpr double kStrongest = 9.999e-19;
constexpr double kScatter = 0.3;  // intensities scatter by exp(+-kScatter)
constexpr double kHighestEnergy = 9999.9;
constexpr int kHighestJ = 200;

// One line of the model, before the seed's scatter.
struct ModelLine {
  double wavenumber;
  double intensity;
  double lowerEnergy;
  std::uint16_t band;
  std::uint16_t upperJ;
  std::uint16_t lowerJ;
  std::uint16_t k;
};

// The K term applies only to a symmetric top (a > 0). For the H2O ground rotor with J = 1 and K =
// 1 the energy is 11.90 x 2 + (27.88 - 11.90) x 1 = 39.78 cm-1.
double rotationalEnergy(const Rotor& rotor, int j, int k) {
  return rotor.b * j * (j + 1) + (rotor.a > 0.0 ? (rotor.a - rotor.b) * k * k : 0.0);
}

// Honl-London factor of the transition from (j, k) to (upperJ, k): symmetric-top
// parallel band, or for a perpendicular band the linear molecule's Sigma-Pi
// factors. Zero for a transition that does not exist.
double transitionWeight(const Band& band, int j, int upperJ, int k) {
  // For a perpendicular band R gives (J + 2)/2, Q gives (2J + 1)/2 and P gives (J - 1)/2. So P
  // from J = 0 yields -0.5 and Q from J = 0 yields 0, and the caller's weight test drops both.
  if (band.qBranch) {
    if (upperJ > j) return (j + 2) / 2.0;
    if (upperJ == j) return j > 0 ? (2 * j + 1) / 2.0 : 0.0;
    return (j - 1) / 2.0;
  }
  if (upperJ > j) return ((j + 1.0) * (j + 1.0) - k * k) / (j + 1.0);
  if (upperJ == j) return 0.0;
  return j > 0 ? (double(j) * j - double(k) * k) / j : 0.0;
}

int spinWeight(const Band& band, int k) {
  return traitsOf(band.molecule).oddKTriple && k % 2 == 1 ? 3 : 1;
}

// Every transition of one band with a positive weight, its intensity not yet
// scaled to the band strength.
void addBand(std::size_t index, const Band& band, std::vector<ModelLine>& lines) {
  const std::size_t first = lines.size();
  const bool linear = band.lower.a <= 0.0;
  double sum = 0.0;
  for (int k = 0; k <= (linear ? 0 : kHighestJ); ++k) {
    for (int j = k; j <= kHighestJ; ++j) {
      if (band.evenLowerJ && j % 2 != 0) continue;
      const double lowerRotation = rotationalEnergy(band.lower, j, k);
      const double lowerEnergy = band.lowerLevelEnergy + lowerRotation;
      // At fixed K the energy grows with J for a positive B, so once it reaches the limit no
      // higher J passes and the inner loop can stop.
      if (lowerEnergy >= kHighestEnergy) break;
      const double population = spinWeight(band, k) * (k > 0 ? 2 : 1) *
                                std::exp(-kRadiationC2 * lowerRotation / kReferenceTemperature);
      // upperJ = J - 1, J and J + 1 are the P, Q and R branches; an upper J below K cannot exist.
      for (int upperJ = j - 1; upperJ <= j + 1; ++upperJ) {
        if (upperJ < k || upperJ < 0) continue;
        const double weight = transitionWeight(band, j, upperJ, k);
        if (weight <= 0.0) continue;
        const double wavenumber =
            band.origin + rotationalEnergy(band.upper, upperJ, k) - lowerRotation;
        const double relative = weight * population * wavenumber / band.origin;
        sum += relative;
        lines.push_back({wavenumber, relative, lowerEnergy, static_cast<std::uint16_t>(index),
                         static_cast<std::uint16_t>(upperJ), static_cast<std::uint16_t>(j),
                         static_cast<std::uint16_t>(k)});
      }
    }
  }
  // Rescales the relative values so the band's lines add up to strength x abundance x exp(-c2
  // E_vib / 296). For the CO2 hot bands from 667.380 cm-1 that factor is about 0.039. The cap then
  // holds each line below kStrongest.
  const double scale = band.strength * band.abundance *
                       std::exp(-kRadiationC2 * band.lowerLevelEnergy / kReferenceTemperature) /
                       sum;
  for (std::size_t i = first; i < lines.size(); ++i)
    lines[i].intensity = std::min(lines[i].intensity * scale, kStrongest);
}

// The model's lines within the intensity span, sorted by wavenumber.
std::vector<ModelLine> buildModel() {
  std::vector<ModelLine> lines;
  const std::span<const Band> bands = realisticBands();
  for (std::size_t i = 0; i < bands.size(); ++i) addBand(i, bands[i], lines);
  std::erase_if(lines, [](const ModelLine& line) {
    return line.intensity < kWeakest || line.wavenumber < 0.0;
  });
  // A stable sort keeps lines of equal wavenumber in band order, so the indexes stored in chosen_
  // name the same lines in every run.
  std::stable_sort(lines.begin(), lines.end(), [](const ModelLine& a, const ModelLine& b) {
    return a.wavenumber < b.wavenumber;
  });
  return lines;
}

const std::vector<ModelLine>& model() {
  static const std::vector<ModelLine> lines = buildModel();
  return lines;
}

// The model's lines within from..to: [first, last).
std::pair<std::size_t, std::size_t> modelRange(double from, double to) {
  const std::vector<ModelLine>& lines = model();
  // first is the first line at or above from, and last is the first line above to, so both ends of
  // the range are inclusive.
  const auto first =
      std::lower_bound(lines.begin(), lines.end(), from,
                       [](const ModelLine& line, double value) { return line.wavenumber < value; });
  const auto last =
      std::upper_bound(first, lines.end(), to,
                       [](double value, const ModelLine& line) { return value < line.wavenumber; });
  return {static_cast<std::size_t>(first - lines.begin()),
          static_cast<std::size_t>(last - lines.begin())};
}

// intensity as 0.mantissa E-exponent with four digits; intensity within
// [1e-30, 1e-18).
void setIntensity(SyntheticLine& line, double intensity) {
  // The exponent puts intensity x 10^exponent in [0.1, 1). For 2.5e-20: floor(log10) = -20, so
  // exponent = 19 and mantissa = round(2.5e-20 x 1e23) = 2500, written as 0.2500E-19.
  int exponent = -static_cast<int>(std::floor(std::log10(intensity))) - 1;
  auto mantissa = std::llround(intensity * std::pow(10.0, exponent + 4));
  // Rounding can reach 10000: 9.99996e-21 gives 9999.96, which becomes 0.1000E-19, the same value
  // with the exponent one lower.
  if (mantissa >= 10000) {
    mantissa = 1000;
    --exponent;
  }
  if (exponent < 18) mantissa = 9999, exponent = 18;
  if (exponent > 29) mantissa = 1000, exponent = 29;
  line.mantissa = static_cast<std::uint64_t>(mantissa);
  line.exponent = static_cast<std::uint64_t>(exponent);
}

SyntheticLine toSyntheticLine(const ModelLine& model, double intensity) {
  const Band& band = realisticBands()[model.band];
  const MoleculeTraits& traits = traitsOf(band.molecule);
  const int k = model.k;
  const int spin = spinWeight(band, k);
  SyntheticLine line;
  line.wavenumberMicro = static_cast<std::uint64_t>(std::llround(model.wavenumber * 1e6));
  setIntensity(line, intensity);
  // The width falls by the slope for each lower J and is clamped, so halfWidth in 1e-4 cm-1 stays
  // within 400 .. 999, the three digits the line forms write.
  const double airWidth =
      std::clamp(traits.airWidth - traits.airWidthSlope * model.lowerJ, 0.0400, 0.0999);
  line.halfWidth = static_cast<std::uint64_t>(std::llround(airWidth * 1e4));
  line.energyUnits = static_cast<std::uint64_t>(std::llround(model.lowerEnergy * 1e4));
  line.molecule = band.molecule;
  line.isotopologue = band.isotopologue;
  // Self width is halfWidth x factor / 10. For CO2 at halfWidth 790 that is 790 x 1.3 / 10 =
  // 102.7, rounded to 103; the cap keeps it within three digits.
  line.selfWidth = static_cast<int>(std::min<long long>(
      std::llround(static_cast<double>(line.halfWidth) * traits.selfWidthFactor / 10.0), 999));
  line.temperatureExponent = std::max(traits.temperatureExponent - model.lowerJ / 4, 40);
  line.shiftMicro = std::min(500 + 40 * model.lowerJ, 9999);
  line.upperVibration = band.upperVibration;
  line.lowerVibration = band.lowerVibration;
  line.upperRotation = {model.upperJ, k, model.upperJ - k};
  line.lowerRotation = {model.lowerJ, k, model.lowerJ - k};
  line.upperWeight = (2 * model.upperJ + 1) * spin;
  line.lowerWeight = (2 * model.lowerJ + 1) * spin;
  line.einsteinA = einsteinA(intensity, model.wavenumber, model.lowerEnergy, line.upperWeight,
                             traits.partitionSum, band.abundance);
  return line;
}

}  // namespace

BandLines::BandLines(std::uint64_t seed, std::int64_t lines, double from, double to)
    : random_(seed) {
  // Weighted sampling without replacement: each line of the range gets the key
  // log(u) / weight for a uniform u, and the `lines` largest keys win.
  const auto [first, last] = modelRange(from, to);
  const std::vector<ModelLine>& all = model();
  std::vector<std::pair<double, std::uint32_t>> keys;
  keys.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) {
    // Model intensities are at least 1.35e-30, so log10 + 31 is above 1.1 and every weight is
    // positive.
    const double weight = std::pow(std::log10(all[i].intensity) + 31.0, 2.0);
    keys.emplace_back(std::log(unit(random_) + 0x1.0p-54) / weight, static_cast<std::uint32_t>(i));
  }
  const auto wanted = static_cast<std::size_t>(lines);
  // Partial ordering by descending key puts the `wanted` largest keys first; this needs wanted <=
  // keys.size().
  std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(wanted), keys.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  chosen_.reserve(wanted);
  for (std::size_t i = 0; i < wanted; ++i) chosen_.push_back(keys[i].second);
  // Ascending indexes into the wavenumber-sorted model make next() return lines in wavenumber
  // order.
  std::sort(chosen_.begin(), chosen_.end());
}

SyntheticLine BandLines::next() {
  const ModelLine& line = model()[chosen_[next_++]];
  const double scatter = std::exp(kScatter * (2.0 * unit(random_) - 1.0));
  return toSyntheticLine(line, line.intensity * scatter);
}

std::int64_t bandLineCount(double from, double to) {
  const auto [first, last] = modelRange(from, to);
  return static_cast<std::int64_t>(last - first);
}

}  // namespace nelvo::generator
