#include "shortest_double.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal_layout.h"

namespace nelvo::cli {

namespace {

// Whole numbers from 2^53 up have neighbours more than 1 apart, and
// std::to_chars writes their fixed form with the exact digits of the double,
// not the shortest ones followed by zeros. Fixed is never the shorter form from
// 1e22 on.
constexpr double kExactWholeFirst = 0x1p53;
constexpr double kFixedNeverShorter = 1e22;

// Writes value's decimal digits so that they end at end; returns where they start.
char* digitsEndingAt(char* end, std::uint64_t value) {
  while (value >= 100) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    end -= 2;
    std::memcpy(end, layout::kDigitPairs + pair, 2);
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, layout::kDigitPairs + value * 2, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

}  // namespace

char* writeShortest(double value, char* out) noexcept {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(value) || (magnitude >= kExactWholeFirst && magnitude < kFixedNeverShorter)) {
    return std::to_chars(out, out + kShortestDoubleMaxLength, value).ptr;
  }
  if (std::signbit(value)) *out++ = '-';
  if (magnitude == 0.0) {
    *out++ = '0';
    return out;
  }
  const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
  std::uint64_t significand = decimal.significand;
  int exponent = decimal.exponent;
  while (significand % 10 == 0) {
    significand /= 10;
    ++exponent;
  }
  char buffer[20];
  const char* const digits = digitsEndingAt(buffer + sizeof(buffer), significand);
  const int count = static_cast<int>(buffer + sizeof(buffer) - digits);
  return layout::writeDecimal(layout::DigitText{digits}, count, exponent + count - 1, out);
}

}  // namespace nelvo::cli
