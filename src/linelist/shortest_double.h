#pragma once

#include <cstddef>

namespace nelvo {

// The most characters writeShortest writes ("-2.2250738585072014e-308" is 24).
inline constexpr std::size_t kShortestDoubleMaxLength = 32;

// Writes value at out as std::to_chars(out, out + kShortestDoubleMaxLength,
// value) does, and returns the end: the fewest significant digits that read
// back to the same double, in fixed notation unless scientific ("1e-05",
// "1.5e+300") is shorter, fixed on a tie ("0.001"). Zero is "0" or "-0"; NaN and
// the infinities come out as "nan", "-nan", "inf", "-inf". The tool's CSV numbers
// mostly come straight from the records' text; this writes
// the rest.
char* writeShortest(double value, char* out) noexcept;

}  // namespace nelvo
