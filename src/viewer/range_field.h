#pragma once

#include <cstddef>
#include <string>

namespace nelvo {

// The range fields hold at most this many characters of a written limit.
inline constexpr std::size_t kRangeFieldLength = 9;

// The text written into a range field for a wavenumber limit: writeFloat's text
// (number_text.h) cut to its first kRangeFieldLength characters, so that
// 1234.56789012 gives "1234.5678" and 1300.5 stays "1300.5". A cut never
// changes the magnitude: in exponent form the mantissa is shortened and the
// exponent kept ("1.23456789012E-5" gives "1.2345E-5"), and a fixed form whose
// digits before the point do not fit is written in exponent form first
// ("123456789012" gives "1.2345E11"). A fixed form cut right after its point
// keeps the point ("12345678." for 12345678.91), which still reads as a number.
std::string rangeFieldText(double value);

}  // namespace nelvo
