/*
 * Builds catalogue lines for tests as plain text. Line160 keeps each field as text, with defaults
 * for all but the five that line160 sets. Its text() pads each field to its column width and adds
 * a fixed tail, and file160 joins such lines. line252 builds the wider form directly as one
 * string. Right-aligned fields are cut to their width, and left-aligned ones are not.
 */
#pragma once

// Lines of the 160- and 252-column catalogue forms, built field by field.
#include <algorithm>
#include <string>
#include <vector>

#include "support/line_list_fixture.h"

namespace nelvo::testing {

// Pads on the right: "abc" at width 5 gives "abc  ". The min stops width minus size from wrapping
// round when the text is longer, so an over-long text comes back whole.
inline std::string leftAligned(const std::string& text, std::size_t width) {
  return text + std::string(width - std::min(width, text.size()), ' ');
}

// A 160-column line of the given fields, its tail (uncertainty codes,
// references, flag, weights) as the catalogues write it.
struct Line160 {
  std::string molecule = "1";
  std::string isotopologue = "1";
  std::string wavenumber;
  std::string intensity;
  std::string einsteinA = "1.234E-01";
  std::string air = ".0520";
  std::string self = ".300";
  std::string energy;
  std::string nAir = "0.76";
  std::string shift = "-.002100";
  std::string upperGlobal = "0 1 0";
  std::string lowerGlobal = "0 0 0";
  std::string upperLocal = " 8  6  3";
  std::string lowerLocal = " 7  5  2";

  std::string text() const {
    // The widths 2+1+12+10+10+5+5+10+4+8+15+15+15+15 make 127 columns, and the 33-character tail
    // brings the line to 160, provided the isotopologue is one character.
    std::string line = rightAligned(molecule, 2) + isotopologue + rightAligned(wavenumber, 12) +
                       rightAligned(intensity, 10) + rightAligned(einsteinA, 10) +
                       rightAligned(air, 5) + rightAligned(self, 5) + rightAligned(energy, 10) +
                       rightAligned(nAir, 4) + rightAligned(shift, 8) +
                       rightAligned(upperGlobal, 15) + rightAligned(lowerGlobal, 15) +
                       leftAligned(upperLocal, 15) + leftAligned(lowerLocal, 15) +
                       "465554 5 8 2 2 1 7    19.0   17.0";
    return line;
  }
};

inline Line160 line160(const std::string& molecule, const std::string& isotopologue,
                       const std::string& wavenumber, const std::string& intensity,
                       const std::string& energy) {
  Line160 line;
  line.molecule = molecule;
  line.isotopologue = isotopologue;
  line.wavenumber = wavenumber;
  line.intensity = intensity;
  line.energy = energy;
  return line;
}

// Every line gets end, the last one too; passing "\r\n" or "" tries other line endings.
inline std::string file160(const std::vector<Line160>& lines, const std::string& end = "\n") {
  std::string text;
  for (const Line160& line : lines) text += line.text() + end;
  return text;
}

// A 252-column line: the full-width form's columns.
inline std::string line252(const std::string& wavenumber, const std::string& intensity,
                           const std::string& energy, const std::string& molecule,
                           const std::string& isotopologue) {
  // With a one-character isotopologue these fields fill 161 columns, and leftAligned pads the rest
  // with spaces up to 252. The molecule is written twice, 3 and 2 columns wide.
  std::string line =
      rightAligned(wavenumber, 12) + rightAligned(intensity, 11) + rightAligned(".0520", 6) +
      rightAligned(energy, 10) + rightAligned("0 1 0", 25) + rightAligned("0 0 0", 25) +
      leftAligned(" 8  6  3", 15) + leftAligned(" 7  5  2", 15) + rightAligned("0.76", 4) +
      rightAligned("161", 3) + rightAligned(molecule, 3) + "   " + rightAligned(molecule, 2) +
      isotopologue + rightAligned("1.234E-01", 10) + rightAligned("0.3000", 7) +
      rightAligned("-0.002100", 9);
  return leftAligned(line, 252);
}

}  // namespace nelvo::testing
