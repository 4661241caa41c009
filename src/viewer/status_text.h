#pragma once

#include <cstdint>
#include <string>

namespace nelvo {

// The notice for plotted lines that lie below the intensity axis's lower edge,
// the edge given in cm/molecule: 986, 1204 and 1e-25 give
// "986 of 1204 lines lie below 1E-25". Empty when none lies below.
std::string linesBelowAxisText(std::int64_t below, std::int64_t plotted, double edge);

// The notice for plotted lines whose values the chart cannot place (an
// intensity that overflows once scaled, a wavenumber beyond the axis's reach):
// "3 of 1204 lines cannot be shown: their values are out of the chart's reach".
// Empty when there are none.
std::string undrawableLinesText(std::int64_t undrawable, std::int64_t plotted);

}  // namespace nelvo
