#pragma once

#include <array>
#include <cstdint>

#include "catalogue_layout.h"
#include "isotopologues.h"
#include "line_scan.h"
#include "scan_records.h"
#include "temperature_scaling.h"

// The scan of one run of a catalogue's lines (catalogue_scan.cpp): what it
// works out once per scan, the reports of a failing line, and its two builds.
namespace nelvo::detail {

// Isotopologue code characters: '0'..'9', then 'A'..'Z'.
inline constexpr int kIsotopologueCodes = 36;

inline int isotopologueCodeIndex(char code) noexcept {
  if (code >= '0' && code <= '9') return code - '0';
  if (code >= 'A' && code <= 'Z') return 10 + (code - 'A');
  return -1;
}

// What the scan of a catalogue's runs needs, worked out once per scan.
struct CatalogueScan {
  const CatalogueLayout* layout = nullptr;
  std::int64_t lineLength = 0;
  bool crlf = false;
  std::array<bool, kMaxMoleculeNumber + 1> taken{};
  bool readsIsotopologue = false;
  bool keepsSome = false;  // only the isotopologues marked in kept
  std::array<std::array<bool, kIsotopologueCodes>, kMaxMoleculeNumber + 1> kept{};
  bool scales = false;
  TemperatureScaling scaling;
  // Q(296)/Q(T) per molecule and code; 0 where there are no partition sums.
  std::array<std::array<double, kIsotopologueCodes>, kMaxMoleculeNumber + 1> ratio{};
};

// The failures of a line (lineNumber from 1), each ending run with its error:
// the line is not as long as the form's lines; a field is not a number; the
// line's isotopologue has no partition sums; one of its fields is not a number
// (false then, true when every field is).
void failCatalogueLength(const CatalogueScan& scan, const char* line, std::int64_t lineNumber,
                         ScanRun& run) noexcept;
void failCatalogueField(const CatalogueField& field, const char* line, std::int64_t lineNumber,
                        ScanRun& run) noexcept;
void failCatalogueIsotopologue(const CatalogueScan& scan, const char* line, int molecule,
                               std::int64_t lineNumber, ScanRun& run) noexcept;
bool checkEveryCatalogueField(const CatalogueLayout& layout, const char* line,
                              std::int64_t lineNumber, ScanRun& run) noexcept;

// The builds of a run's scan (RunScanner::scan, with scan as its context):
// the one of every processor reads a line's fields one at a time; the other,
// for scans of intensities, reads a batch of lines' wavenumbers and
// intensities together with 256-bit instructions and runs only where
// pairedScanChosen() (elsewhere it is the first). Both give the same points
// and errors.
void scanCatalogueRunLineByLine(const char* text, std::int64_t count, std::int64_t firstRecord,
                                const ScanRequest& request, ScanRun& run,
                                const CatalogueScan& scan) noexcept;
void scanCatalogueRunInBatches(const char* text, std::int64_t count, std::int64_t firstRecord,
                               const ScanRequest& request, ScanRun& run,
                               const CatalogueScan& scan) noexcept;

}  // namespace nelvo::detail
