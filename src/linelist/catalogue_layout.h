#pragma once

#include <cstddef>
#include <string_view>

// The columns of the two catalogue forms a line list may be read in place in:
// the 160-column form and the 252-column (full-width) form. Each line is one
// line of text of the form's width and a line end (LF or CR LF), the same for
// every line of a file.
namespace nelvo {

// The forms of line list the scans read.
enum class LineListForm {
  Reduced,     // 46-byte records (record_format.h)
  Columns160,  // the 160-column catalogue form
  Columns252,  // the 252-column catalogue form
};

// A field's columns, 1-based and inclusive, and its name in messages.
struct CatalogueField {
  std::string_view name;
  std::size_t first;
  std::size_t last;

  constexpr std::size_t width() const { return last - first + 1; }
  // The field's text in line (a whole line of the form).
  std::string_view in(const char* line) const { return {line + first - 1, width()}; }
};

// Where a catalogue form keeps each field a line list needs.
struct CatalogueLayout {
  LineListForm form;
  std::size_t width;             // characters of a line before its line end
  bool dExponents;               // whether 'D' marks an exponent as 'E' does
  CatalogueField molecule;       // an integer, right-aligned
  CatalogueField isotopologue;   // one character: 1-9, 0 for the 10th, A for the 11th, ...
  CatalogueField wavenumber;     // cm-1
  CatalogueField intensity;      // cm/molecule at 296 K
  CatalogueField einsteinA;      // s-1
  CatalogueField airHalfWidth;   // cm-1/atm at 296 K
  CatalogueField selfHalfWidth;  // cm-1/atm at 296 K
  CatalogueField energy;         // lower-state energy E", cm-1
  CatalogueField nAir;           // temperature exponent of the air half-width
  CatalogueField shift;          // air pressure shift, cm-1/atm
  CatalogueField upperGlobal;    // quanta, text
  CatalogueField lowerGlobal;
  CatalogueField upperLocal;
  CatalogueField lowerLocal;
};

inline constexpr CatalogueLayout kColumns160Layout{
    LineListForm::Columns160,
    160,
    false,
    {"molecule", 1, 2},
    {"isotopologue", 3, 3},
    {"wavenumber", 4, 15},
    {"intensity", 16, 25},
    {"Einstein A", 26, 35},
    {"air half-width", 36, 40},
    {"self half-width", 41, 45},
    {"lower-state energy", 46, 55},
    {"temperature exponent", 56, 59},
    {"pressure shift", 60, 67},
    {"upper global quanta", 68, 82},
    {"lower global quanta", 83, 97},
    {"upper local quanta", 98, 112},
    {"lower local quanta", 113, 127},
};

// The 252-column form keeps the molecule (I3) at 127-129 and the 160-column
// form's isotopologue character at 135.
inline constexpr CatalogueLayout kColumns252Layout{
    LineListForm::Columns252,
    252,
    true,
    {"molecule", 127, 129},
    {"isotopologue", 135, 135},
    {"wavenumber", 1, 12},
    {"intensity", 13, 23},
    {"Einstein A", 136, 145},
    {"air half-width", 24, 29},
    {"self half-width", 146, 152},
    {"lower-state energy", 30, 39},
    {"temperature exponent", 120, 123},
    {"pressure shift", 153, 161},
    {"upper global quanta", 40, 64},
    {"lower global quanta", 65, 89},
    {"upper local quanta", 90, 104},
    {"lower local quanta", 105, 119},
};

// The layout of a catalogue form (Columns160 or Columns252).
constexpr const CatalogueLayout& catalogueLayout(LineListForm form) {
  return form == LineListForm::Columns252 ? kColumns252Layout : kColumns160Layout;
}

}  // namespace nelvo
