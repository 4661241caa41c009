#pragma once

#include <optional>
#include <string_view>

namespace nelvo {

struct ImageSize {
  int width;
  int height;
};

// The size typed as "WIDTHxHEIGHT" ("1200x800"; spaces around the numbers and
// an 'X' are taken too); nothing when it is not two
// whole numbers from 1 to kMostImageSide.
inline constexpr int kMostImageSide = 20000;
std::optional<ImageSize> imageSize(std::string_view typed);

}  // namespace nelvo
