#pragma once

#include <charconv>
#include <cmath>
#include <system_error>

namespace nelvo {

// The double nearest to 10^power (std::pow may be off by an ulp); 0 or infinity beyond the range
// of doubles.
inline double nearestPowerOfTen(int power) {
  char text[16] = "1e";
  const auto end = std::to_chars(text + 2, text + sizeof text, power).ptr;
  double value = 0;
  if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range)
    return power < 0 ? 0.0 : HUGE_VAL;
  return value;
}

// The largest power of ten (as nearestPowerOfTen gives it) at or below a positive finite value.
inline double powerOfTenAtOrBelow(double value) {
  int power = static_cast<int>(std::floor(std::log10(value)));
  // log10 may be off by an ulp next to a power of ten.
  if (nearestPowerOfTen(power + 1) <= value) ++power;
  if (nearestPowerOfTen(power) > value) --power;
  return nearestPowerOfTen(power);
}

}  // namespace nelvo
