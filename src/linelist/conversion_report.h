#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "source_form.h"

namespace nelvo {

// What a conversion did with the lines of its source. Lines are numbered from 1
// in the source; every line counts once, in converted or one of the skips.
struct ConversionCount {
  std::int64_t converted = 0;  // records written
  std::int64_t skipped = 0;    // lines shorter than the form needs, not written
  // Lines whose record would not read back (a wavenumber, intensity or energy
  // that is no number, a molecule that is no integer), not written; the first
  // of them by its line number (0 when there is none).
  std::int64_t unreadable = 0;
  std::int64_t firstUnreadableLine = 0;
  // Lines of molecules other than 1..3, not written, by molecule number.
  std::array<std::int64_t, kMoleculeNumbers> otherMolecules{};
  SourceForm form = SourceForm::FullWidth;  // the form the source was read in
  // Lone CRs (not followed by LF) in a source whose lines end at LF: each
  // joined the line it would have ended to the next one.
  std::int64_t joinedLines = 0;
  bool sorted = false;  // the source was out of wavenumber order and the records were sorted

  std::int64_t otherMoleculeLines() const noexcept;
};

// The whole message a conversion ends with, one line per fact, the lines joined
// by '\n' (no final line end). The first line is always conversionMessage; the
// others appear only when their count is not 0, in this order:
//   "5 lines have been converted."
//   "310 lines of other molecules were skipped (5: 200, 6: 110)."
//   "2 lines shorter than 129 characters were skipped."   (55 in the 160-column form)
//   "3 lines whose numbers would not read back were skipped (the first is line 17)."
//   "2 lines ended by a lone CR were joined to the next line: the source's lines end at LF."
//   "The source was not in wavenumber order; the lines were sorted."
std::string conversionReport(const ConversionCount& count);

// The message of a conversion that found no line to write: its report, then
// "No line of H2O, CO2 or O3 was found; nothing was written."
std::string noLineFoundMessage(const ConversionCount& count);

// "N lines have been converted."
std::string conversionMessage(std::int64_t converted);

// "N lines shorter than M characters were skipped."
std::string skippedLinesMessage(std::int64_t skipped, std::size_t minLength = kFullWidthMinLength);

}  // namespace nelvo
