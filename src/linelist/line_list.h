#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue_layout.h"

namespace nelvo {

// What opening a line list finds: its record count and the wavenumbers of its
// first and last records. Fields not yet read stay 0.
struct LineListRange {
  std::int64_t countLines = 0;
  double nu1 = 0.0;
  double nu2 = 0.0;
  // When nu1 > nu2 (a list out of order, made elsewhere): the line number (from
  // 1) of a record whose next one has a lower wavenumber, found in a few reads;
  // 0 otherwise, or when a record on the way does not read.
  std::int64_t outOfOrderAfter = 0;
};

// Opens the reduced line list at path and reads its range into range, field by
// field, closing the file on every path:
//  - countLines := file size / 46 (a partial last record is ignored);
//  - nu1 := positions 1-12 of the first record, trimmed, read as a number; a
//    file shorter than a record gives what bytes it has, zeros for the rest,
//    so an empty file fails with "'' is not a valid floating point value";
//  - nu2 := the same for the last whole record; with no whole record this is
//    FileError "I/O error 131";
//  - outOfOrderAfter, when nu1 > nu2.
// Throws FileError (the file cannot be opened or read) or ConversionError; on a
// throw, range keeps what was read before the failure.
// That is a reduced list's range; a catalogue (recognised from its first line
// unless form says) has readCatalogueRange's, and a compressed file is refused
// (CompressedFileError).
void readRange(const std::string& path, LineListRange& range,
               std::optional<LineListForm> form = std::nullopt);

// readRange, and the molecules the line list holds, learnt in the same opening
// of the file. On a catalogue every line is scanned once, with scanCatalogue's
// checks (a line that does not read throws its ConversionError naming the line
// and the field, after range was read), and the molecules met (1..99) are
// returned in number order. A reduced list holds H2O, CO2 and O3 only: it is
// not scanned, its range is read as readRange reads it, and nothing is
// returned.
std::optional<std::vector<int>> readRangeAndMolecules(
    const std::string& path, LineListRange& range, std::optional<LineListForm> form = std::nullopt);

// What a list out of order is told with, once, wherever it is opened or scanned:
// "Lines are not in wavenumber order after line N: a plot may miss lines."
std::string outOfOrderNotice(std::int64_t afterLine);

}  // namespace nelvo
