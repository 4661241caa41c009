#pragma once

#include <cstddef>

#include "synthetic_line.h"

// The text forms a synthetic line is written in.
namespace nelvo::generator {

enum class LineForm {
  Reduced,    // 46-byte reduced records: 44 characters and CR LF
  Full,       // 160-character full-width lines, molecule at position 129; CR LF by default
  Catalogue,  // 160-column catalogue lines, molecule in columns 1-2; LF by default
};

enum class LineEnd {
  FormDefault,  // CR LF for the reduced and full-width forms, LF for the catalogue form
  Lf,
  CrLf,
};

inline constexpr std::size_t kFullWidthLength = 160;

// Characters of a line in the form, line end excluded.
std::size_t textLength(LineForm form) noexcept;

// Bytes one line takes in the form with the given line end, line end included.
std::size_t lineBytes(LineForm form, LineEnd end = LineEnd::FormDefault) noexcept;

// Writes line in the form, lineBytes(form, end) bytes, at out. The values must
// lie within the ranges SyntheticLine states; the reduced and full-width forms
// hold the molecule in one character, so they need a molecule of 1..9.
//  - reduced: "%12.6f" wavenumber, " 0.ddddE-dd" intensity, " .0ddd" air
//    half-width, "%9.4f" energy, five spaces and the molecule digit;
//  - full-width: positions 1-38 as the reduced record, 124-129 its last six
//    characters, the other columns filled from the remaining values;
//  - catalogue: molecule "%2d" in 1-2, isotopologue 3, wavenumber F12.6 in
//    4-15, intensity " d.dddE-dd" in 16-25 (the same decimal value as the
//    reduced text), Einstein A " d.dddE+dd" 26-35, air half-width F5.4 36-40,
//    self half-width F5.3 41-45, energy F10.4 46-55, temperature exponent F4.2
//    56-59, pressure shift F8.6 60-67, quantum numbers 68-127, error codes,
//    references, an empty flag and the two statistical weights 128-160.
void writeLine(LineForm form, LineEnd end, const SyntheticLine& line, char* out);

}  // namespace nelvo::generator
