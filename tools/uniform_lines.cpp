#include "uniform_lines.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "einstein_a.h"
#include "random_draws.h"

namespace nelvo::generator {
namespace {

constexpr std::int64_t kMicroPerWavenumber = 1'000'000;
constexpr double kPartitionSum = 300.0;  // one plausible value for every molecule

// Four-digit mantissas 1000..9999 drawn with weights proportional to 1/k, so
// that with a uniform decade the intensity is log-uniform (leading digits follow
// Benford's law). Built from integers only, so every platform draws the same.
class MantissaTable {
 public:
  MantissaTable() {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
      sum += (std::uint64_t{1} << 40) / (kFirst + i);
      cumulative_[i] = sum;
    }
    while (((sum - 1) >> shift_) >= kGuideSize) ++shift_;
    std::size_t i = 0;
    for (std::size_t b = 0; b < kGuideSize; ++b) {
      while (i + 1 < kCount && cumulative_[i] <= (std::uint64_t{b} << shift_)) ++i;
      guide_[b] = static_cast<std::uint16_t>(i);
    }
  }

  std::uint64_t draw(std::mt19937_64& random) const {
    const std::uint64_t r = below(random, cumulative_.back());
    std::size_t i = guide_[r >> shift_];
    while (cumulative_[i] <= r) ++i;
    return kFirst + i;
  }

 private:
  static constexpr std::size_t kFirst = 1000, kCount = 9000, kGuideSize = 4096;
  std::array<std::uint64_t, kCount> cumulative_{};
  std::array<std::uint16_t, kGuideSize> guide_{};
  int shift_ = 0;
};

const MantissaTable& mantissas() {
  static const MantissaTable table;
  return table;
}

int moleculeOfPercent(std::uint64_t percent) {
  if (percent < 55) return 1;
  return percent < 90 ? 2 : 3;
}

// The values that cost no draw, derived from the drawn ones.
void deriveTheRest(SyntheticLine& line) {
  line.selfWidth = static_cast<int>(60 + line.halfWidth / 4);
  line.temperatureExponent = static_cast<int>(50 + line.halfWidth % 30);
  line.shiftMicro = static_cast<int>(line.energyUnits % 10000);
  line.upperVibration = {line.molecule % 2, 1, 0};
  line.lowerVibration = {0, 0, 0};
  const int j = static_cast<int>((line.energyUnits / 7) % 40);
  const int ka = j % 7;
  line.upperRotation = {j + 1, ka, j + 1 - ka};
  line.lowerRotation = {j, ka, j - ka};
  line.upperWeight = 2 * (j + 1) + 1;
  line.lowerWeight = 2 * j + 1;
  const double intensity = static_cast<double>(line.mantissa) *
                           std::pow(10.0, -4.0 - static_cast<double>(line.exponent));
  line.einsteinA =
      einsteinA(intensity, static_cast<double>(line.wavenumberMicro) * 1e-6,
                static_cast<double>(line.energyUnits) * 1e-4, line.upperWeight, kPartitionSum, 1.0);
}

}  // namespace

UniformLines::UniformLines(std::uint64_t seed, std::int64_t lines, double from, double to)
    : random_(seed),
      lines_(lines),
      firstMicro_(std::llround(from * kMicroPerWavenumber)),
      lastMicro_(std::llround(to * kMicroPerWavenumber)) {}

SyntheticLine UniformLines::next() {
  // Slice index_ of lines_ equal slices; floating-point division and product
  // are monotonic, so the wavenumbers never decrease.
  const double place = (static_cast<double>(index_) + unit(random_)) / static_cast<double>(lines_);
  const auto span = static_cast<double>(lastMicro_ - firstMicro_);
  std::int64_t offset = static_cast<std::int64_t>(std::floor(place * span));
  if (offset > lastMicro_ - firstMicro_) offset = lastMicro_ - firstMicro_;
  ++index_;

  SyntheticLine line;
  line.wavenumberMicro = static_cast<std::uint64_t>(firstMicro_ + offset);
  // One draw for the three small choices: 12 decades x 600 half-widths x 100 percent.
  std::uint64_t mixed = below(random_, 12 * 600 * 100);
  line.molecule = moleculeOfPercent(mixed % 100);
  mixed /= 100;
  line.halfWidth = 400 + mixed % 600;
  line.exponent = 18 + mixed / 600;
  line.mantissa = mantissas().draw(random_);
  line.energyUnits = below(random_, 100'000'000);
  deriveTheRest(line);
  return line;
}

}  // namespace nelvo::generator
