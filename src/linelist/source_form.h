#pragma once

#include <cstddef>
#include <string_view>

// The two text forms of a line list that the converter reads, and how one
// source line becomes a reduced record in each.
namespace nelvo {

enum class SourceForm {
  Detect,     // decided by the source's first line (detectSourceForm)
  FullWidth,  // positions 1-39 and 125-129 kept as they stand
  Columns160  // the 160-column catalogue form, fields moved by name
};

// The fewest characters a source line of each form needs.
inline constexpr std::size_t kFullWidthMinLength = 129;
inline constexpr std::size_t kColumns160MinLength = 55;  // up to the lower-state energy

// Molecule numbers a source line may carry (two columns in the 160-column
// form, three in the full-width one).
inline constexpr int kMoleculeNumbers = 1000;

enum class LineOutcome {
  Record,         // record holds the line's record
  OtherMolecule,  // a molecule other than 1..3; molecule holds its number
  Unreadable,     // the fields do not fit the record
};

// The record of a full-width line (at least kFullWidthMinLength characters at
// line): positions 1-39 (up to the lower-state energy's end), then 125-129 (the
// isotopologue code's last two digits and the molecule number, I3, whose last
// digit lands on record position 44), 'E' at position 20, CR LF. When
// positions 127-128 are not blank the number is read: 10 or more is
// OtherMolecule; no integer, or a negative one, is Unreadable. The record is
// made in every case, whatever the fields hold (see RecordCheck).
LineOutcome fullWidthRecord(const char* line, char* record, int& molecule) noexcept;

// The record of a 160-column line (at least kColumns160MinLength characters at
// line), fields moved as text:
//   columns 1-2 molecule   -> position 44 (one digit: lines of 1..3 only)
//   columns 4-15 wavenumber -> positions 1-12
//   columns 16-25 intensity -> positions 13-23, its exponent letter written
//                              'E' at position 20: the mantissa right-aligned
//                              before it (at most 7 characters), the exponent
//                              after it (at most 3)
//   columns 36-40 air half-width -> positions 25-29
//   columns 46-55 lower-state energy -> positions 30-39
// and spaces elsewhere, CR LF. A molecule field that is no integer 0..99, or an
// intensity without 'E'/'e' or too long for its positions, is Unreadable; the
// numbers themselves are not checked here (see RecordCheck).
LineOutcome columns160Record(const char* line, char* record, int& molecule) noexcept;

// The form of a source whose first line (line ends and CRs removed) is
// firstLine: Columns160 when that line makes a record of the 160-column form
// that reads back (any molecule number) and no full-width record that does;
// FullWidth otherwise, which then tells apart the lists that are neither.
SourceForm detectSourceForm(std::string_view firstLine) noexcept;

}  // namespace nelvo
