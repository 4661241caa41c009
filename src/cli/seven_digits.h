#pragma once

#include <cstddef>

namespace nelvo::cli {

// The most characters writeSevenDigits writes ("-1.234567e-308" is 14).
inline constexpr std::size_t kSevenDigitsMaxLength = 16;

// Writes value at out as std::to_chars(out, out + kSevenDigitsMaxLength, value,
// std::chars_format::scientific, 6) does (and printf's "%.6e" in the C
// locale), and returns the end: seven significant digits, correctly rounded,
// in scientific notation with an exponent of at least two digits
// ("3.204517e-22", "-1.000000e+05", "0.000000e+00"). NaN and the infinities
// come out as "nan", "-nan", "inf", "-inf".
//
// Intensities scaled to a temperature are written so: the line lists give them
// with four significant digits and the partition sums are good to about 1E-4,
// so seven digits keep all they mean, and writing them costs a fraction of the
// shortest form of a double that a scaled value needs (usually 16 or 17 digits).
char* writeSevenDigits(double value, char* out) noexcept;

}  // namespace nelvo::cli
