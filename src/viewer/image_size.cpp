/*
 * Parses an image size that was typed in, splitting it at its first 'x' or 'X' and reading each
 * side as a whole number.
 */
#include "viewer/image_size.h"

#include <charconv>

#include "linelist/number_text.h"

namespace nelvo {

namespace {

std::optional<int> side(std::string_view text) {
  text = trimmed(text);
  int value = 0;
  // The whole trimmed text must be read, so "12px" and "1.5" give nothing. "-5" reads as a number
  // but fails the value < 1 test.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > kMostImageSide) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<ImageSize> imageSize(std::string_view typed) {
  // Only the first 'x' splits, so "3x4x5" leaves "4x5" as the height, and that gives nothing.
  const std::size_t x = typed.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = side(typed.substr(0, x));
  const std::optional<int> height = side(typed.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return ImageSize{*width, *height};
}

}  // namespace nelvo
