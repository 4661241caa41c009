#pragma once

// Builders of small line-list files for tests: records laid out field by field,
// written into a temporary folder that is removed afterwards.
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace nelvo::testing {

// One line of a reduced line list; each field is the text written right-aligned
// into its positions (wavenumber 1-12, intensity 13-23, energy 30-38, molecule 44).
struct Line {
  std::string wavenumber = "1000.000000";
  std::string intensity = "0.1234E-19";
  std::string energy = "1234.5678";
  std::string molecule = "1";
};

inline std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text.substr(0, width)
                              : std::string(width - text.size(), ' ') + text;
}

// The 46-byte record of a line.
inline std::string record(const Line& line) {
  return rightAligned(line.wavenumber, 12) + rightAligned(line.intensity, 11) + " .0700" +
         rightAligned(line.energy, 9) + "     " + rightAligned(line.molecule, 1) + "\r\n";
}

inline std::string records(const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) text += record(line);
  return text;
}

// lines H2O lines at 1000, 1000.01, ...; the one at index bad, if any, has a
// wavenumber that is no number.
inline std::string manyLines(int lines, int bad = -1) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 46);
  for (int i = 0; i < lines; ++i) {
    // Hundredths written by hand: printf would follow the test's locale.
    const std::string number =
        std::to_string(1000 + i / 100) + "." + std::to_string(i / 10 % 10) + std::to_string(i % 10);
    text += record({.wavenumber = i == bad ? "10O0.5" : number});
  }
  return text;
}

}  // namespace nelvo::testing
