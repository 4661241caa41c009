#include "viewer/readout_lines.h"

#include <algorithm>

#include "viewer/line_readout.h"

namespace nelvo {

namespace {

// The words of a text, split at runs of spaces.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t space = text.find(' ', start);
    const std::size_t end = space == std::string_view::npos ? text.size() : space;
    if (end > start) found.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

// The parts of a text as lists of words; a part ends with the word that ends
// with a comma or a semicolon.
std::vector<std::vector<std::string>> parts(std::string_view text) {
  std::vector<std::vector<std::string>> found(1);
  for (std::string& word : words(text)) {
    const char last = word.back();
    found.back().push_back(std::move(word));
    if (last == ',' || last == ';') found.emplace_back();
  }
  if (found.back().empty()) found.pop_back();
  return found;
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) {
    if (!text.empty()) text += ' ';
    text += piece;
  }
  return text;
}

bool isUnit(std::string_view word) {
  return std::find(kReadoutUnits.begin(), kReadoutUnits.end(), word) != kReadoutUnits.end();
}

enum class Units { All, EachOnce, None };

// A part with the units left out that the choice drops; named holds the units
// named so far. A unit keeps the comma or semicolon it ends its part with.
std::vector<std::string> keptWords(std::vector<std::string> part, Units units,
                                   std::vector<std::string>& named) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < part.size(); ++i) {
    std::string& word = part[i];
    const bool separated = word.back() == ',' || word.back() == ';';
    const std::string bare = separated ? word.substr(0, word.size() - 1) : word;
    if (i > 0 && isUnit(bare)) {
      const bool repeated = std::find(named.begin(), named.end(), bare) != named.end();
      named.push_back(bare);
      if (units == Units::None || (units == Units::EachOnce && repeated)) {
        if (separated) kept.back() += word.back();
        continue;
      }
    }
    kept.push_back(std::move(word));
  }
  return kept;
}

// The parts packed greedily on lines no wider than width; a part too wide for a
// line of its own is packed word by word.
std::vector<std::string> packed(const std::vector<std::vector<std::string>>& textParts, int width,
                                const TextWidth& widthOf) {
  std::vector<std::string> pieces;
  for (const std::vector<std::string>& part : textParts) {
    if (std::string whole = joined(part); widthOf(whole) <= width) {
      pieces.push_back(std::move(whole));
    } else {
      pieces.insert(pieces.end(), part.begin(), part.end());
    }
  }
  std::vector<std::string> lines;
  for (const std::string& piece : pieces) {
    if (!lines.empty() && widthOf(lines.back() + ' ' + piece) <= width) {
      lines.back() += ' ' + piece;
    } else {
      lines.push_back(piece);
    }
  }
  return lines;
}

}  // namespace

std::vector<std::string> readoutLines(std::string_view text, int width, int maxLines,
                                      const TextWidth& widthOf) {
  const std::vector<std::vector<std::string>> textParts = parts(text);
  std::vector<std::string> lines;
  for (const Units units : {Units::All, Units::EachOnce, Units::None}) {
    std::vector<std::string> named;
    std::vector<std::vector<std::string>> shortened;
    for (const std::vector<std::string>& part : textParts) {
      shortened.push_back(keptWords(part, units, named));
    }
    lines = packed(shortened, width, widthOf);
    const bool fits = static_cast<int>(lines.size()) <= maxLines &&
                      std::all_of(lines.begin(), lines.end(),
                                  [&](const std::string& line) { return widthOf(line) <= width; });
    if (fits) break;
  }
  return lines;
}

}  // namespace nelvo
