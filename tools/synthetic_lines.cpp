#include "synthetic_lines.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace nelvo::generator {
namespace {

constexpr std::size_t kReducedLength = 46;
constexpr std::int64_t kMicroPerWavenumber = 1'000'000;

// A uniform integer in [0, n): the high half of a 64 x 64-bit product, so the
// mapping is fixed and needs no rejection for these small n.
std::uint64_t below(std::mt19937_64& random, std::uint64_t n) {
  return static_cast<std::uint64_t>((static_cast<unsigned __int128>(random()) * n) >> 64);
}

// A uniform double in [0, 1) from the top 53 bits of one draw.
double unit(std::mt19937_64& random) {
  return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

// Writes the count lowest decimal digits of value so that they end just before end.
void digits(char* end, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// Writes units / 10^decimals right-aligned in width characters, like printf's
// "%W.Df" for a value that fits.
template <int decimals>
void fixed(char* out, int width, std::uint64_t units) {
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  char* end = out + width;
  digits(end, units % scale, decimals);
  char* p = end - decimals - 1;
  *p = '.';
  std::uint64_t whole = units / scale;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (p != out) *--p = ' ';
}

// One line's values, drawn in a fixed order so both forms share them.
struct Line {
  std::uint64_t wavenumberMicro;
  std::uint64_t mantissa;     // 1000..9999: intensity 0.mantissa E-exponent
  std::uint64_t exponent;     // 18..29
  std::uint64_t halfWidth;    // 400..999: " .0" and these digits
  std::uint64_t energyUnits;  // 0..99999999, in 1e-4 cm-1
  int molecule;               // 1..3
};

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

// Positions 1-44 of a reduced record, the same as positions 1-38 and 124-129
// of a full-width line.
void writeHead(char* out, const Line& line) {
  fixed<6>(out, 12, line.wavenumberMicro);
  std::memcpy(out + 12, " 0.", 3);
  digits(out + 19, line.mantissa, 4);
  std::memcpy(out + 19, "E-", 2);
  digits(out + 23, line.exponent, 2);
  std::memcpy(out + 23, " .0", 3);
  digits(out + 29, line.halfWidth, 3);
  fixed<4>(out + 29, 9, line.energyUnits);
}

void writeTail(char* out, const Line& line) {
  std::memcpy(out, "     ", 5);
  out[5] = static_cast<char>('0' + line.molecule);
}

// Three right-aligned quantum numbers "%3d%3d%3d" and six spaces.
void writeRotational(char* out, std::uint64_t j, std::uint64_t ka, std::uint64_t kc) {
  std::memset(out, ' ', 15);
  digits(out + 3, j, j >= 10 ? 2 : 1);
  digits(out + 6, ka, ka >= 10 ? 2 : 1);
  digits(out + 9, kc, kc >= 10 ? 2 : 1);
}

// Positions 39-123 and 130-160 of a full-width line: temperature exponent,
// pressure shift, vibrational and rotational quanta, reference codes and
// statistical weights, all derived from the line's values so that the two
// forms of a seed draw the same numbers.
void writeFiller(char* line, const Line& values) {
  char* p = line + 38;  // position 39
  std::memcpy(p, " 0.", 3);
  digits(p + 5, 50 + values.halfWidth % 30, 2);
  p += 5;
  std::memcpy(p, "-.00", 4);
  digits(p + 8, values.energyUnits % 10000, 4);
  p += 8;
  std::memcpy(p, "          0 1 0", 15);
  p[10] = static_cast<char>('0' + values.molecule % 2);
  p += 15;
  std::memcpy(p, "          0 0 0", 15);
  p += 15;
  const std::uint64_t j = (values.energyUnits / 7) % 40;
  const std::uint64_t ka = j % 7;
  writeRotational(p, j + 1, ka, j + 1 - ka);
  p += 15;
  writeRotational(p, j, ka, j - ka);
  p += 15;
  std::memcpy(p, "465554 5 8 2", 12);
  p += 12;
  p += 6;  // positions 124-129: the tail
  std::memset(p, ' ', 31);
  fixed<1>(p + 1, 7, 10 * (2 * (j + 1) + 1));
  fixed<1>(p + 8, 7, 10 * (2 * j + 1));
}

}  // namespace

std::size_t lineBytes(LineForm form) noexcept {
  return form == LineForm::Reduced ? kReducedLength : kFullWidthLength + 2;
}

const char* validate(const GeneratorOptions& options) noexcept {
  if (options.lines < 0) return "the line count must not be negative";
  if (!(options.from >= 0.0 && options.from <= options.to && options.to <= kMaxWavenumber))
    return "the range must satisfy 0 <= from <= to <= 99999.999999";
  const auto maxLines =
      std::numeric_limits<std::int64_t>::max() / static_cast<std::int64_t>(lineBytes(options.form));
  if (options.lines > maxLines) return "the line count is too large";
  return "";
}

SyntheticLines::SyntheticLines(const GeneratorOptions& options)
    : random_(options.seed),
      form_(options.form),
      lines_(options.lines),
      firstMicro_(std::llround(options.from * kMicroPerWavenumber)),
      lastMicro_(std::llround(options.to * kMicroPerWavenumber)) {}

void SyntheticLines::writeNext(char* out) {
  // Slice index_ of lines_ equal slices; floating-point division and product
  // are monotonic, so the wavenumbers never decrease.
  const double place = (static_cast<double>(index_) + unit(random_)) / static_cast<double>(lines_);
  const auto span = static_cast<double>(lastMicro_ - firstMicro_);
  std::int64_t offset = static_cast<std::int64_t>(std::floor(place * span));
  if (offset > lastMicro_ - firstMicro_) offset = lastMicro_ - firstMicro_;
  ++index_;

  Line line;
  line.wavenumberMicro = static_cast<std::uint64_t>(firstMicro_ + offset);
  // One draw for the three small choices: 12 decades x 600 half-widths x 100 percent.
  std::uint64_t mixed = below(random_, 12 * 600 * 100);
  line.molecule = moleculeOfPercent(mixed % 100);
  mixed /= 100;
  line.halfWidth = 400 + mixed % 600;
  line.exponent = 18 + mixed / 600;
  line.mantissa = mantissas().draw(random_);
  line.energyUnits = below(random_, 100'000'000);

  writeHead(out, line);
  if (form_ == LineForm::Reduced) {
    writeTail(out + 38, line);
    std::memcpy(out + 44, "\r\n", 2);
  } else {
    writeFiller(out, line);
    writeTail(out + 123, line);
    std::memcpy(out + kFullWidthLength, "\r\n", 2);
  }
}

}  // namespace nelvo::generator
