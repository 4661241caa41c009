#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reading and writing numbers in the line lists' text form. '.' is always the
// decimal separator; nothing here depends on the process locale.
namespace nelvo {

// Reads text as a 64-bit float in the strict grammar
//   spaces* [+|-] digit* ['.' digit*] [(E|e) [+|-] digit*] spaces* <end>
// where "spaces" are code 32 only. The empty text, spaces only, a sign that ends
// the text ("-", "  +", "1E-"), and anything outside the grammar (',', 'D', tabs,
// leftovers) fail; a mantissa without digits ("." or "- ") reads as 0 with its
// sign, and an exponent without digits ("1E") is ignored. A value too large for a
// double fails; one too small becomes 0 with its sign.
// Throws ConversionError "'TEXT' is not a valid floating point value".
double readFloat(std::string_view text);

// readFloat without the exception: false when text is not a number.
bool tryReadFloat(std::string_view text, double& value) noexcept;

// Reads text as an optional sign and decimal digits within the 32-bit signed
// range; no spaces are skipped (trim first).
// Throws ConversionError "'TEXT' is not a valid integer value".
int readInteger(std::string_view text);

// readInteger without the exception: false when text is not an integer.
bool tryReadInteger(std::string_view text, int& value) noexcept;

// Removes every leading and trailing character of code 32 or below.
std::string_view trimmed(std::string_view text) noexcept;

// Positions first..last (1-based, inclusive) of text: only the part that
// exists, possibly empty; never fails.
std::string_view positions(std::string_view text, std::size_t first, std::size_t last) noexcept;

// Writes value in the general form with 15 significant digits (an exact half
// rounds away from zero: 100000000000000.5 -> "100000000000001"): fixed notation
// when the rounded value has P digits before the point with -3 <= P <= 15,
// otherwise "d[.ddd]E[-]x" ("1E-24", "1.5E-5", "1E16"). No '+', no leading
// zeros in the exponent, no thousands separators; zero of either sign is "0".
// NaN and infinities are written "NAN", "INF" and "-INF".
std::string writeFloat(double value);

}  // namespace nelvo
