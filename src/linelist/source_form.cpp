/*
 * Rebuilds lines of two source layouts, a full-width form and a 160-column form, into the
 * fixed-length records the scan reads. It also guesses a file's layout from its first line.
 * fullWidthRecord copies a head and a tail of the line as they stand. columns160Record moves each
 * field to its record position and sets the intensity's exponent letter to 'E'. Both end the
 * record with CR LF and report a record, another molecule or an unreadable line. detectSourceForm
 * accepts a layout only when RecordCheck reads the rebuilt record back, and falls back to full
 * width.
 */
#include "source_form.h"

#include <array>
#include <cstring>

#include "molecule.h"
#include "number_text.h"
#include "record_check.h"
#include "record_format.h"

namespace nelvo {

namespace {

// Source columns (1-based) of the 160-column form.
constexpr std::size_t kMoleculeColumn = 1, kMoleculeWidth = 2;
constexpr std::size_t kWavenumberColumn = 4;
constexpr std::size_t kIntensityColumn = 16, kIntensityWidth = 10;
constexpr std::size_t kHalfWidthColumn = 36, kHalfWidthWidth = 5;
constexpr std::size_t kEnergyColumn = 46;

// Full-width source positions kept: the head up to the lower-state energy's
// end, the tail from the isotopologue code's second digit to the molecule
// number's last. The molecule number (I3) takes positions 127-129.
constexpr std::size_t kHeadLength = 39;
constexpr std::size_t kTailFirst = 125;
constexpr std::size_t kFullWidthMoleculeFirst = 127, kFullWidthMoleculeWidth = 3;

constexpr std::size_t kWavenumberWidth = record::kWavenumberLast - record::kWavenumberFirst + 1;
constexpr std::size_t kEnergyWidth = record::kEnergyLast - record::kEnergyFirst + 1;
constexpr std::size_t kMantissaRoom = record::kExponentLetter - record::kIntensityFirst;
constexpr std::size_t kExponentRoom = record::kIntensityLast - record::kExponentLetter;
constexpr std::size_t kHalfWidthLast = record::kEnergyFirst - 1;

// Head, tail and the two line-ending bytes fill exactly one record, so fullWidthRecord writes each
// of its bytes.
static_assert(kHeadLength + (kFullWidthMinLength - kTailFirst + 1) + 2 == record::kLength);
// The 160-column energy field ends exactly at the form's minimum line length, so a line that long
// holds every field read.
static_assert(kEnergyColumn + kEnergyWidth - 1 == kColumns160MinLength);

void endRecord(char* record) noexcept {
  record[record::kLength - 2] = '\r';
  record[record::kLength - 1] = '\n';
}

bool isDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// The molecule number of columns 1-2, or -1 when they hold no integer 0..99.
int moleculeNumber(const char* line) noexcept {
  const char first = line[kMoleculeColumn - 1], second = line[kMoleculeColumn];
  // Fast paths: " 7" gives 7 and "12" gives 12. Anything else, such as "7 ", is trimmed, read as
  // an integer and must lie below kMoleculeNumbers.
  if (first == ' ' && isDigit(second)) return second - '0';
  if (isDigit(first) && isDigit(second)) return (first - '0') * 10 + (second - '0');
  int number = -1;
  if (!tryReadInteger(trimmed(std::string_view(line + kMoleculeColumn - 1, kMoleculeWidth)),
                      number) ||
      number < 0 || number >= kMoleculeNumbers) {
    return -1;
  }
  return number;
}

// Positions 13-23 from the intensity's 10 columns; false when they do not fit.
bool placeIntensity(const char* field, char* out) noexcept {
  // Finds the first 'E' or 'e' of the ten columns; without one the intensity is refused.
  const char* const end = field + kIntensityWidth;
  const char* letter = field;
  while (letter != end && *letter != 'E' && *letter != 'e') ++letter;
  if (letter == end) return false;
  const char* mantissa = field;
  while (mantissa != letter && *mantissa == ' ') ++mantissa;
  const char* exponentEnd = end;
  while (exponentEnd != letter + 1 && exponentEnd[-1] == ' ') --exponentEnd;
  // Example: "1.5e-20   " gives mantissa "1.5" and exponent "-20", written as spaces, "1.5", 'E',
  // "-20" and then spaces.
  const auto mantissaLength = static_cast<std::size_t>(letter - mantissa);
  const auto exponentLength = static_cast<std::size_t>(exponentEnd - letter - 1);
  if (mantissaLength > kMantissaRoom || exponentLength > kExponentRoom) return false;

  std::memset(out, ' ', kMantissaRoom - mantissaLength);
  std::memcpy(out + kMantissaRoom - mantissaLength, mantissa, mantissaLength);
  out[kMantissaRoom] = 'E';
  std::memcpy(out + kMantissaRoom + 1, letter + 1, exponentLength);
  std::memset(out + kMantissaRoom + 1 + exponentLength, ' ', kExponentRoom - exponentLength);
  return true;
}

}  // namespace

// The head is copied as it stands, then its exponent-letter position is set to 'E', whatever
// letter the line holds there.
LineOutcome fullWidthRecord(const char* line, char* record, int& molecule) noexcept {
  std::memcpy(record, line, kHeadLength);
  record[record::kExponentLetter - 1] = 'E';
  std::memcpy(record + kHeadLength, line + kTailFirst - 1, kFullWidthMinLength - kTailFirst + 1);
  endRecord(record);
  const char* const moleculeField = line + kFullWidthMoleculeFirst - 1;
  molecule = 0;
  // Two leading blanks leave molecule at 0 and the line a Record; the field's characters stay as
  // the copied tail gives them.
  if (moleculeField[0] == ' ' && moleculeField[1] == ' ') return LineOutcome::Record;
  // Two or three characters: mostly a molecule of 10 or more, never read by its last digit.
  if (!tryReadInteger(trimmed(std::string_view(moleculeField, kFullWidthMoleculeWidth)),
                      molecule) ||
      molecule < 0) {
    return LineOutcome::Unreadable;
  }
  // For example " 12" reads as 12 and becomes OtherMolecule; a field that does not read, or reads
  // negative, is Unreadable.
  return molecule >= 10 ? LineOutcome::OtherMolecule : LineOutcome::Record;
}

LineOutcome columns160Record(const char* line, char* record, int& molecule) noexcept {
  molecule = moleculeNumber(line);
  if (molecule < 0) return LineOutcome::Unreadable;
  // Molecule 0 and numbers above kMoleculeCount belong to other molecules; only readable lines
  // reach this test.
  if (molecule < 1 || molecule > kMoleculeCount) return LineOutcome::OtherMolecule;

  std::memcpy(record, line + kWavenumberColumn - 1, kWavenumberWidth);
  // The usual E10.3 shape, " 1.234E-20": its letter already falls on position 20.
  const char* const intensity = line + kIntensityColumn - 1;
  char* const intensityOut = record + record::kIntensityFirst - 1;
  // The source letter at that column is copied one position to the right, behind a space, so it
  // lands on the record's letter position and is then set to 'E'.
  if (intensity[kMantissaRoom - 1] == 'E' || intensity[kMantissaRoom - 1] == 'e') {
    intensityOut[0] = ' ';
    std::memcpy(intensityOut + 1, intensity, kIntensityWidth);
    intensityOut[kMantissaRoom] = 'E';
  } else if (!placeIntensity(intensity, intensityOut)) {
    return LineOutcome::Unreadable;
  }
  // Blanks the gap after the intensity, then right-aligns the five half-width columns so that they
  // end just before the energy.
  std::memset(record + record::kIntensityLast, ' ', kHalfWidthLast - record::kIntensityLast);
  std::memcpy(record + kHalfWidthLast - kHalfWidthWidth, line + kHalfWidthColumn - 1,
              kHalfWidthWidth);
  std::memcpy(record + record::kEnergyFirst - 1, line + kEnergyColumn - 1, kEnergyWidth);
  std::memset(record + record::kEnergyLast, ' ', record::kMolecule - 1 - record::kEnergyLast);
  // The molecule goes into the record as the single character '0' + molecule.
  record[record::kMolecule - 1] = static_cast<char>('0' + molecule);
  endRecord(record);
  return LineOutcome::Record;
}

SourceForm detectSourceForm(std::string_view firstLine) noexcept {
  // The rebuilt record starts RecordCheck::kPadding zeroed bytes into the buffer, the bytes before
  // it that RecordCheck takes.
  std::array<char, RecordCheck::kPadding + record::kLength> buffer{};
  char* const record = buffer.data() + RecordCheck::kPadding;
  RecordCheck check;
  // Lines shorter than the full-width minimum skip this form. The line is copied so that another
  // molecule's field can be rewritten to "  1" and the line rebuilt again.
  if (firstLine.size() >= kFullWidthMinLength) {
    // A line of another molecule has its fields read as for molecule 1, only to recognise the form.
    std::array<char, kFullWidthMinLength> line;
    std::memcpy(line.data(), firstLine.data(), line.size());
    int molecule = 0;
    if (fullWidthRecord(line.data(), record, molecule) == LineOutcome::OtherMolecule) {
      std::memcpy(line.data() + kFullWidthMoleculeFirst - 1, "  1", kFullWidthMoleculeWidth);
    }
    if (fullWidthRecord(line.data(), record, molecule) == LineOutcome::Record &&
        check.readsBack(record)) {
      return SourceForm::FullWidth;
    }
  }
  if (firstLine.size() >= kColumns160MinLength) {
    int molecule = 0;
    const LineOutcome outcome = columns160Record(firstLine.data(), record, molecule);
    // A line of another molecule gets " 1" in columns 1-2 and is rebuilt, so that the check judges
    // its layout rather than its molecule.
    if (outcome == LineOutcome::OtherMolecule) {
      // Its fields are read as for molecule 1, only to recognise the form.
      std::array<char, kColumns160MinLength> line;
      std::memcpy(line.data(), firstLine.data(), line.size());
      line[kMoleculeColumn - 1] = ' ';
      line[kMoleculeColumn] = '1';
      if (columns160Record(line.data(), record, molecule) == LineOutcome::Record &&
          check.readsBack(record)) {
        return SourceForm::Columns160;
      }
    } else if (outcome == LineOutcome::Record && check.readsBack(record)) {
      return SourceForm::Columns160;
    }
  }
  // When neither layout reads back, or the line is too short for both, the full-width form is
  // assumed.
  return SourceForm::FullWidth;
}

}  // namespace nelvo
