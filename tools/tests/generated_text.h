#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "synthetic_lines.h"

namespace nelvo::generator {

// The whole text the options generate.
inline std::string generate(const GeneratorOptions& options) {
  const std::size_t bytes = lineBytes(options);
  std::string text(static_cast<std::size_t>(options.lines) * bytes, '\0');
  SyntheticLines lines(options);
  for (std::int64_t i = 0; i < options.lines; ++i)
    lines.writeNext(text.data() + static_cast<std::size_t>(i) * bytes);
  return text;
}

// The lines of text, each with its line end.
inline std::vector<std::string_view> linesOf(std::string_view text, std::size_t lineBytes) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at + lineBytes <= text.size(); at += lineBytes)
    lines.push_back(text.substr(at, lineBytes));
  return lines;
}

}  // namespace nelvo::generator
