#include "shortest_double.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace nelvo::cli {

namespace {

// Whole numbers from 2^53 up have neighbours more than 1 apart, and
// std::to_chars writes their fixed form with the exact digits of the double,
// not the shortest ones followed by zeros. Fixed is never the shorter form from
// 1e22 on.
constexpr double kExactWholeFirst = 0x1p53;
constexpr double kFixedNeverShorter = 1e22;

// "00" "01" ... "99": two digits per division.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes value's decimal digits so that they end at end; returns where they start.
char* digitsEndingAt(char* end, std::uint64_t value) {
  while (value >= 100) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    end -= 2;
    std::memcpy(end, kDigitPairs + pair, 2);
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + value * 2, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

char* writeScientific(const char* digits, int count, int exponent, char* out) {
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
    out += count - 1;
  }
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 3, magnitude).ptr;
}

// digits (count of them) times 10^(scale - count + 1); scale is the power of
// ten of the first digit.
char* writeFixed(const char* digits, int count, int scale, char* out) {
  if (scale < 0) {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-scale - 1));
    out += -scale - 1;
    std::memcpy(out, digits, static_cast<std::size_t>(count));
    return out + count;
  }
  if (scale + 1 >= count) {
    std::memcpy(out, digits, static_cast<std::size_t>(count));
    out += count;
    std::memset(out, '0', static_cast<std::size_t>(scale + 1 - count));
    return out + scale + 1 - count;
  }
  std::memcpy(out, digits, static_cast<std::size_t>(scale + 1));
  out += scale + 1;
  *out++ = '.';
  std::memcpy(out, digits + scale + 1, static_cast<std::size_t>(count - scale - 1));
  return out + count - scale - 1;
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
  return writeDigits(digits, count, exponent + count - 1, out);
}

char* writeDigits(const char* digits, int count, int scale, char* out) noexcept {
  const int absScale = scale < 0 ? -scale : scale;
  const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (absScale >= 100 ? 3 : 2);
  const int fixedLength = scale < 0            ? 2 + (-scale - 1) + count
                          : scale + 1 >= count ? scale + 1
                                               : count + 1;
  return fixedLength <= scientificLength ? writeFixed(digits, count, scale, out)
                                         : writeScientific(digits, count, scale, out);
}

}  // namespace nelvo::cli
