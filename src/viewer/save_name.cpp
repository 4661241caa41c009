/*
 * Adds ".bmp" to a chosen name lacking ".bmp" anywhere in it.
 */
#include "viewer/save_name.h"

namespace nelvo {

std::string bitmapSaveName(std::string_view chosen) {
  std::string name(chosen);
  if (chosen.find(".bmp") == std::string_view::npos) name += ".bmp";
  return name;
}

}  // namespace nelvo
