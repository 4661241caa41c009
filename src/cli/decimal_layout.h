#pragma once

#include <cstddef>
#include <cstring>

// A decimal's significant digits laid out as std::to_chars lays out the
// shortest digits of a double: fixed notation unless scientific ("1e-05",
// "1.5e+300") is shorter, fixed on a tie ("0.001").
//
// The digits come from a source with
//   char first() const;                                // the first digit
//   void copy(int start, int count, char* out) const;  // digits start.. at out
// where copy may store up to 16 bytes at out whatever count is (the caller
// moves on by count and overwrites the rest or leaves it past the end).
namespace nelvo::cli::layout {

// "00" "01" ... "99".
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Digits held in memory, copied exactly.
struct DigitText {
  const char* text;
  char first() const { return text[0]; }
  void copy(int start, int count, char* out) const {
    std::memcpy(out, text + start, static_cast<std::size_t>(count));
  }
};

template <class Digits>
char* writeScientific(const Digits& digits, int count, int exponent, char* out) {
  *out++ = digits.first();
  if (count > 1) {
    *out++ = '.';
    digits.copy(1, count - 1, out);
    out += count - 1;
  }
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
  std::memcpy(out, kDigitPairs + 2 * (magnitude % 100), 2);
  return out + 2;
}

// digits (count of them) times 10^(scale - count + 1); scale is the power of
// ten of the first digit.
template <class Digits>
char* writeFixed(const Digits& digits, int count, int scale, char* out) {
  if (scale < 0) {
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-scale - 1));
    out += -scale - 1;
    digits.copy(0, count, out);
    return out + count;
  }
  if (scale + 1 >= count) {
    digits.copy(0, count, out);
    out += count;
    std::memset(out, '0', static_cast<std::size_t>(scale + 1 - count));
    return out + scale + 1 - count;
  }
  // The whole part, then the fraction over it from the point on.
  digits.copy(0, scale + 1, out);
  out += scale + 1;
  *out++ = '.';
  digits.copy(scale + 1, count - scale - 1, out);
  return out + count - scale - 1;
}

// Writes digits (count of them, the first and the last not zero) times
// 10^(scale - count + 1), scale being the power of ten of the first digit; the
// sign is the caller's. Returns the end.
template <class Digits>
char* writeDecimal(const Digits& digits, int count, int scale, char* out) {
  const int absScale = scale < 0 ? -scale : scale;
  const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (absScale >= 100 ? 3 : 2);
  const int fixedLength = scale < 0            ? 2 + (-scale - 1) + count
                          : scale + 1 >= count ? scale + 1
                                               : count + 1;
  return fixedLength <= scientificLength ? writeFixed(digits, count, scale, out)
                                         : writeScientific(digits, count, scale, out);
}

}  // namespace nelvo::cli::layout
