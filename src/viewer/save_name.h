#pragma once

#include <string>
#include <string_view>

namespace nelvo {

// The file name a chart is saved under for the name chosen in the save prompt:
// unchanged when it contains ".bmp" anywhere (exact, case-sensitive), otherwise
// with ".bmp" added. "plot" gives "plot.bmp", "plot.BMP" gives "plot.BMP.bmp",
// "a.bmp.png" stays (and is written in the format of its last extension).
std::string bitmapSaveName(std::string_view chosen);

}  // namespace nelvo
