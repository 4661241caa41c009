/*
 * Scans a fixed-width catalogue file for the points of a request, reads the file's first and last
 * wavenumbers, and checks a temperature against the partition sums. scanCatalogue builds one
 * CatalogueScan of per-request constants: the layout, the line length and line end, the ticked
 * molecules, the kept isotopologue codes and the partition-sum ratios. It then passes
 * scanCatalogueRun, with a pointer to that CatalogueScan, to scanRunsInBlocks for the runs of
 * whole lines. A trailing line without its line end is copied into a padded buffer and scanned as
 * a one-line run. Failures inside the noexcept loops are stored in the ScanRun rather than thrown.
 */
#include "catalogue_scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "catalogue_fields.h"
#include "catalogue_line.h"
#include "catalogue_run.h"
#include "errors.h"
#include "fortran_number.h"
#include "line_feeds.h"
#include "number_text.h"
#include "partition_sums.h"
#include "scan_pipeline.h"
#include "scan_records.h"
// After every other header: see there.
#include "catalogue_scan_loop.h"

namespace nelvo {

namespace detail {

// Out of line: the scan's loops call these for a failing line only, and stay
// smaller without them.
[[gnu::noinline]] void failCatalogueLength(const CatalogueScan& scan, const char* line,
                                           std::int64_t lineNumber, ScanRun& run) noexcept {
  // The line's characters before its line end; longer when it has none.
  const auto length = static_cast<std::size_t>(scan.lineLength);
  // The search covers only lineLength bytes. For example, with 161-byte lines and a feed at offset
  // 150, the line has 150 characters, or 149 when a '\r' comes before the feed.
  const void* lineFeed = std::memchr(line, '\n', length);
  std::size_t characters = length;
  if (lineFeed != nullptr) {
    characters = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - line);
    if (characters > 0 && line[characters - 1] == '\r') --characters;
  }
  // No feed within lineLength bytes means the line runs past the expected length.
  const bool longer = lineFeed == nullptr;
  fail(run, [&] { return catalogueLengthError(lineNumber, characters, *scan.layout, longer); });
}

[[gnu::noinline]] void failCatalogueField(const CatalogueField& field, const char* line,
                                          std::int64_t lineNumber, ScanRun& run) noexcept {
  fail(run, [&] { return catalogueFieldError(lineNumber, field, field.in(line)); });
}

[[gnu::noinline]] void failCatalogueIsotopologue(const CatalogueScan& scan, const char* line,
                                                 int molecule, std::int64_t lineNumber,
                                                 ScanRun& run) noexcept {
  fail(run, [&] {
    // The isotopologue column is quoted in the message as it stands in the line.
    const std::string code(scan.layout->isotopologue.in(line));
    return ConversionError("Line " + std::to_string(lineNumber) + ", isotopologue: there are no " +
                           "partition sums of isotopologue '" + code + "' of molecule " +
                           std::to_string(molecule));
  });
}

// The line is decoded only to see whether it throws, and the decoded result is discarded. This
// function is noexcept, so an exception becomes RunEnd::Failed with the exception stored in run.
[[gnu::noinline]] bool checkEveryCatalogueField(const CatalogueLayout& layout, const char* line,
                                                std::int64_t lineNumber, ScanRun& run) noexcept {
  try {
    decodeCatalogueLine(layout, {line, layout.width}, lineNumber);
    return true;
  } catch (...) {
    run.end = RunEnd::Failed;
    run.error = std::current_exception();
    return false;
  }
}

namespace {

template <LineListForm kForm>
void scanLineByLine(const char* text, std::int64_t count, std::int64_t firstRecord,
                    const ScanRequest& request, ScanRun& run, const CatalogueScan& scan) noexcept {
  CatalogueFieldReaders<kForm> readers;
  LineByLineFields<kForm> fields(readers, request.quantity);
  // Batches hold at most kCountedLines lines. A run of 150 lines becomes [0,64), [64,128) and
  // [128,150). The loop stops after the batch in which the run ended above the range or failed.
  CatalogueRun at = startCatalogueRun(text, count, firstRecord, request, scan, run);
  for (std::int64_t batch = 0; batch < count && run.end == RunEnd::Complete;
       batch += kCountedLines) {
    const std::int64_t batchEnd = std::min(count, batch + kCountedLines);
    // When every line in the batch has exactly one feed, at its end, scanCatalogueLines can skip a
    // memchr per line.
    const bool counted = oneLineFeedEach<countLineFeeds>(text, batch, batchEnd, at.length);
    scanCatalogueLines(fields, readers, at, batch, batchEnd, counted);
  }
  // This must run even after an early stop, because it writes back the run's size and its last
  // wavenumber.
  endCatalogueRun(at);
}

}  // namespace

void scanCatalogueRunLineByLine(const char* text, std::int64_t count, std::int64_t firstRecord,
                                const ScanRequest& request, ScanRun& run,
                                const CatalogueScan& scan) noexcept {
  withCatalogueForm(scan, [&]<LineListForm kForm>() {
    scanLineByLine<kForm>(text, count, firstRecord, request, run, scan);
  });
}

}  // namespace detail

namespace {

using detail::CatalogueScan;

void scanCatalogueRun(const char* text, std::int64_t count, std::int64_t firstRecord,
                      const ScanRequest& request, ScanRun& run, const void* context) noexcept {
  // A function-local static, so the choice is made on the first call and kept for every later run.
  static const bool batched = pairedScanChosen();
  const CatalogueScan& scan = *static_cast<const CatalogueScan*>(context);
  // The batches pair each wavenumber with its intensity; energies are read line by line.
  if (batched && request.quantity == ScanQuantity::Intensities) {
    detail::scanCatalogueRunInBatches(text, count, firstRecord, request, run, scan);
  } else {
    detail::scanCatalogueRunLineByLine(text, count, firstRecord, request, run, scan);
  }
}

// The scan's constants for request over a file of shape.
CatalogueScan catalogueScanOf(const LineListShape& shape, const ScanRequest& request) {
  CatalogueScan scan;
  scan.layout = &catalogueLayout(shape.form);
  scan.lineLength = shape.lineLength;
  // Lines of width + 2 bytes end in "\r\n". With the 160-column form, 162-byte lines are CRLF and
  // 161-byte lines are LF only.
  scan.crlf = static_cast<std::size_t>(shape.lineLength) == scan.layout->width + 2;
  for (int molecule = 1; molecule <= kMaxMoleculeNumber; ++molecule) {
    // taken is indexed by molecule number, while ticked is indexed from 0, hence molecule - 1.
    scan.taken[molecule] = request.ticked[static_cast<std::size_t>(molecule - 1)];
  }
  scan.keepsSome = !request.isotopologues.empty();
  for (const Isotopologue& kept : request.isotopologues) {
    const IsotopologueEntry* entry = findIsotopologue(kept);
    // Unknown isotopologues and out-of-range molecules are dropped. keepsSome was already set from
    // the list, so a list whose entries are all dropped keeps no line.
    if (entry == nullptr || kept.molecule < 1 || kept.molecule > kMaxMoleculeNumber) continue;
    const int code = detail::isotopologueCodeIndex(entry->code);
    if (code >= 0) scan.kept[kept.molecule][code] = true;
  }
  scan.scales = scalesIntensities(request);
  if (scan.scales) {
    scan.scaling = request.temperature;
    const double kelvin = request.temperature.kelvin;
    for (const IsotopologueEntry& entry : isotopologueEntries()) {
      const int code = detail::isotopologueCodeIndex(entry.code);
      if (code < 0 || entry.molecule > kMaxMoleculeNumber || !scan.taken[entry.molecule]) continue;
      const Isotopologue isotopologue{entry.molecule, entry.number};
      const std::optional<TemperatureCover> cover = partitionSumCover(isotopologue);
      // The negated test also rejects a NaN temperature. An isotopologue whose sums do not cover
      // kelvin gets no ratio here.
      if (!cover || kelvin < cover->lowest || !(kelvin <= cover->highest)) continue;
      // The ratio is Q(reference) / Q(T). The scan loop puts it into partitionRatio[0] before
      // computing a line's factor.
      scan.ratio[entry.molecule][code] =
          partitionSum(isotopologue, kReferenceKelvin) / partitionSum(isotopologue, kelvin);
    }
  }
  // The isotopologue column is read only when filtering or scaling needs it.
  scan.readsIsotopologue = scan.keepsSome || scan.scales;
  return scan;
}

// The bytes after the file's whole lines: a last line without its line end.
// Scans it when it has the form's width; any other length, or a line feed
// that ends a shorter line among them, is an error.
std::int64_t scanLastLine(const RecordFile& file, const CatalogueScan& scan, std::int64_t lines,
                          const ScanRequest& request, PointSink& sink) {
  // For example, 161-byte lines in a file of 1000 bytes give lines = 6, start = 966 and rest = 34.
  const std::int64_t start = lines * scan.lineLength;
  const std::int64_t rest = file.size() - start;
  if (rest <= 0) return 0;
  const auto width = static_cast<std::int64_t>(scan.layout->width);
  // The line starts kRunPadding bytes into the buffer, and any byte that read does not fill stays
  // a space.
  std::vector<char> buffer(kRunPadding + static_cast<std::size_t>(scan.lineLength), ' ');
  char* const line = buffer.data() + kRunPadding;
  const std::size_t read =
      file.readAt(start, line, static_cast<std::size_t>(std::min(rest, scan.lineLength)));
  // The line ends at its line feed when it has one, else at the file's end.
  const void* lineFeed = std::memchr(line, '\n', read);
  std::size_t characters = lineFeed != nullptr
                               ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - line)
                               : read;
  if (characters > 0 && line[characters - 1] == '\r') --characters;
  // A feed means a shorter line ended inside the rest, and otherwise the length must equal the
  // width. In the example above, 34 bytes without a feed throw with longer = false.
  if (lineFeed != nullptr || static_cast<std::int64_t>(characters) != width) {
    throw catalogueLengthError(lines + 1, characters, *scan.layout,
                               static_cast<std::int64_t>(characters) > width);
  }
  // The line now has exactly width characters, so writing its line end makes it pass the scan's
  // line-end checks.
  if (scan.crlf) line[scan.lineLength - 2] = '\r';
  line[scan.lineLength - 1] = '\n';
  ScanRun run(1);
  // Passing lines as firstRecord keeps this point's record numbered after the whole lines.
  scanCatalogueRun(line, 1, lines, request, run, &scan);
  // The points are delivered before any error is rethrown.
  sink.addRun({run.points.get(), static_cast<std::size_t>(run.size)}, run.records);
  if (run.end == RunEnd::Failed) std::rethrow_exception(run.error);
  return run.size;
}

// The lines of the file with their line end.
std::int64_t wholeLines(const RecordFile& file, const LineListShape& shape) {
  // Integer division leaves out a trailing partial line.
  return file.size() / shape.lineLength;
}

double lineWavenumber(const RecordFile& file, const LineListShape& shape, std::int64_t line) {
  const CatalogueLayout& layout = catalogueLayout(shape.form);
  std::vector<char> buffer(static_cast<std::size_t>(shape.lineLength), ' ');
  const std::size_t read = file.readAt(line * shape.lineLength, buffer.data(), buffer.size());
  // The buffer must reach the end of the wavenumber field.
  if (read < layout.wavenumber.last) throw FileError::readBeyondEnd();
  double nu = 0.0;
  if (!readFortranNumber(layout.wavenumber.in(buffer.data()), layout.dExponents, nu)) {
    throw catalogueFieldError(line + 1, layout.wavenumber, layout.wavenumber.in(buffer.data()));
  }
  return nu;
}

}  // namespace

std::int64_t scanCatalogue(const RecordFile& file, const LineListShape& shape,
                           const ScanRequest& request, PointSink& sink, std::int64_t blockLines,
                           RecordBlocks::Access access) {
  const CatalogueScan scan = catalogueScanOf(shape, request);
  // The scanner holds a pointer to this frame's scan, which stays alive through scanRunsInBlocks.
  const RunScanner scanner{shape.lineLength, scanCatalogueRun, &scan};
  const std::int64_t lines = wholeLines(file, shape);
  const BlockScanOutcome outcome =
      scanRunsInBlocks(file, lines, request, scanner, sink, blockLines, access);
  // The last line is scanned only when the blocks reached the file's end without stopping above
  // the range.
  if (!outcome.reachedEnd) return outcome.delivered;
  return outcome.delivered + scanLastLine(file, scan, lines, request, sink);
}

void readCatalogueRange(const RecordFile& file, const LineListShape& shape, LineListRange& range) {
  range.countLines = shape.linesIn(file.size());
  if (range.countLines < 1) throw FileError::seekBeforeStart();
  range.nu1 = lineWavenumber(file, shape, 0);
  range.nu2 = lineWavenumber(file, shape, range.countLines - 1);
  // When the first wavenumber is at or below the last, no descent is searched for.
  if (range.nu1 <= range.nu2) return;
  // Bisection keeps a pair of lines whose wavenumbers descend until they are neighbours.
  std::int64_t low = 0;
  std::int64_t high = range.countLines - 1;
  double nuLow = range.nu1;
  try {
    while (high - low > 1) {
      // The invariant is that line low has wavenumber nuLow and line high has a wavenumber below
      // nuLow. For the wavenumbers 1,3,2,4,0, low moves to 2 and then to 3, and the search ends
      // with outOfOrderAfter = 4.
      const std::int64_t middle = low + (high - low) / 2;
      const double nu = lineWavenumber(file, shape, middle);
      if (nu < nuLow) {
        high = middle;
      } else {
        low = middle;
        nuLow = nu;
      }
    }
    range.outOfOrderAfter = low + 1;
  } catch (const Error&) {
    // A read or field error during the bisection leaves no position recorded.
    range.outOfOrderAfter = 0;
  }
}

void checkCatalogueTemperature(double kelvin, const MoleculeSelection& ticked,
                               const std::vector<Isotopologue>& isotopologues) {
  const auto text = [](double k) { return writeFloat(k) + " K"; };
  for (const IsotopologueEntry& entry : isotopologueEntries()) {
    // Molecules beyond the table, or not ticked, are never scaled, so they are not checked.
    if (entry.molecule > kMaxMoleculeNumber ||
        !ticked[static_cast<std::size_t>(entry.molecule - 1)]) {
      continue;
    }
    const Isotopologue isotopologue{entry.molecule, entry.number};
    // An empty list means every isotopologue of the ticked molecules.
    if (!isotopologues.empty() && std::find(isotopologues.begin(), isotopologues.end(),
                                            isotopologue) == isotopologues.end()) {
      continue;
    }
    const std::optional<TemperatureCover> cover = partitionSumCover(isotopologue);
    // Isotopologues without partition sums are not checked.
    if (!cover) continue;
    const std::string name(entry.formula);
    if (kelvin < cover->lowest) {
      throw TemperatureError(text(kelvin) + " is below " + text(cover->lowest) +
                             ", the lowest temperature the partition sums of " + name + " cover");
    }
    // The negated comparison also throws for a NaN temperature.
    if (!(kelvin <= cover->highest)) {
      throw TemperatureError(text(kelvin) + " is above " + text(cover->highest) +
                             ", the highest temperature the partition sums of " + name + " cover");
    }
  }
}

}  // namespace nelvo
