#include "catalogue_scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "catalogue_fields.h"
#include "catalogue_line.h"
#include "errors.h"
#include "fortran_number.h"
#include "line_feeds.h"
#include "number_text.h"
#include "partition_sums.h"
#include "scan_pipeline.h"
#include "scan_records.h"

namespace nelvo {

namespace {

// Isotopologue code characters: '0'..'9', then 'A'..'Z'.
constexpr int kCodes = 36;

int codeIndex(char code) noexcept {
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
  std::array<std::array<bool, kCodes>, kMaxMoleculeNumber + 1> kept{};
  bool scales = false;
  TemperatureScaling scaling;
  // Q(296)/Q(T) per molecule and code; 0 where there are no partition sums.
  std::array<std::array<double, kCodes>, kMaxMoleculeNumber + 1> ratio{};
};

// The line's characters before its line end when it is not as long as the
// form's lines; false when it is.
[[gnu::noinline]] void failLength(const CatalogueScan& scan, const char* line,
                                  std::int64_t lineNumber, ScanRun& run) noexcept {
  const auto length = static_cast<std::size_t>(scan.lineLength);
  const void* lineFeed = std::memchr(line, '\n', length);
  std::size_t characters = length;
  if (lineFeed != nullptr) {
    characters = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - line);
    if (characters > 0 && line[characters - 1] == '\r') --characters;
  }
  const bool longer = lineFeed == nullptr;
  fail(run, [&] { return catalogueLengthError(lineNumber, characters, *scan.layout, longer); });
}

[[gnu::noinline]] void failField(const CatalogueField& field, const char* line,
                                 std::int64_t lineNumber, ScanRun& run) noexcept {
  fail(run, [&] { return catalogueFieldError(lineNumber, field, field.in(line)); });
}

[[gnu::noinline]] void failIsotopologue(const CatalogueScan& scan, const char* line, int molecule,
                                        std::int64_t lineNumber, ScanRun& run) noexcept {
  fail(run, [&] {
    const std::string code(scan.layout->isotopologue.in(line));
    return ConversionError("Line " + std::to_string(lineNumber) + ", isotopologue: there are no " +
                           "partition sums of isotopologue '" + code + "' of molecule " +
                           std::to_string(molecule));
  });
}

// Fails run when a field of line is not a number; false then.
[[gnu::noinline]] bool checkEveryField(const CatalogueLayout& layout, const char* line,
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

// The molecule number of a line, quickly for the usual right-aligned digits.
[[gnu::always_inline]] inline bool readMolecule(const CatalogueField& field, const char* line,
                                                int& molecule) noexcept {
  const char* const last = line + field.last - 1;
  const char* const first = line + field.first - 1;
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
  if (digit(*last)) {
    if (*(last - 1) == ' ' && (last - 1 == first || *(last - 2) == ' ')) {
      molecule = *last - '0';
      return true;
    }
    if (digit(*(last - 1)) && (last - 1 == first || *(last - 2) == ' ')) {
      molecule = (*(last - 1) - '0') * 10 + (*last - '0');
      return true;
    }
  }
  return readFortranInteger(field.in(line), molecule);
}

// Lines whose line feeds are counted at once before they are scanned.
constexpr std::int64_t kCountedLines = 64;

// A field read by its fast reader, else by readFortranNumber.
template <typename FastRead>
[[gnu::always_inline]] inline bool readNumber(FastRead fastRead, const CatalogueLayout& layout,
                                              const CatalogueField& field, const char* line,
                                              double& value) noexcept {
  return fastRead(value) || readFortranNumber(field.in(line), layout.dExponents, value);
}

template <LineListForm kForm>
void scanCatalogueRunOf(const char* text, std::int64_t count, std::int64_t firstRecord,
                        const ScanRequest& request, ScanRun& run,
                        const CatalogueScan& scan) noexcept {
  constexpr const CatalogueLayout& layout = catalogueLayout(kForm);
  CatalogueFieldReaders<kForm> readers;
  const bool intensities = request.quantity == ScanQuantity::Intensities;
  const CatalogueField& valueField = intensities ? layout.intensity : layout.energy;
  const double lower = request.lower;
  const double upper = request.upper;
  const double scale = request.scale;
  const auto length = static_cast<std::size_t>(scan.lineLength);
  TemperatureScaling scaling = scan.scaling;

  run.end = RunEnd::Complete;
  run.error = nullptr;
  run.records = text;
  run.startOrder();
  ScanPoint* next = run.points.get();
  double previous = run.lastWavenumber;
  for (std::uint32_t batch = 0; batch < count && run.end == RunEnd::Complete;
       batch += kCountedLines) {
    const auto batchEnd = static_cast<std::uint32_t>(std::min(count, batch + kCountedLines));
    // One line feed a line, each at its line's end: none inside a line.
    bool oneLineFeedEach =
        countLineFeeds(text + batch * length, (batchEnd - batch) * length) == batchEnd - batch;
    for (std::uint32_t index = batch; index < batchEnd; ++index) {
      oneLineFeedEach &= text[(index + 1) * length - 1] == '\n';
    }
    for (std::uint32_t index = batch; index < batchEnd; ++index) {
      const char* const line = text + index * length;
      const std::int64_t lineNumber = firstRecord + index + 1;
      if (line[length - 1] != '\n' || (scan.crlf && line[length - 2] != '\r') ||
          (!oneLineFeedEach && std::memchr(line, '\n', length - 1) != nullptr)) [[unlikely]] {
        failLength(scan, line, lineNumber, run);
        break;
      }
      double nu = 0.0;
      if (!readNumber([&](double& v) { return readers.wavenumber(line, v); }, layout,
                      layout.wavenumber, line, nu)) [[unlikely]] {
        failField(layout.wavenumber, line, lineNumber, run);
        break;
      }
      if (nu > upper) {
        run.end = RunEnd::AboveRange;
        break;
      }
      if (nu < previous) [[unlikely]]
        detail::noteDescent(run, index, nu);
      previous = nu;
      if (nu < lower) continue;

      int molecule = 0;
      if (!readMolecule(layout.molecule, line, molecule)) [[unlikely]] {
        failField(layout.molecule, line, lineNumber, run);
        break;
      }
      if (molecule < 1 || molecule > kMaxMoleculeNumber || !scan.taken[molecule]) continue;
      int code = 0;
      if (scan.readsIsotopologue) {
        code = codeIndex(line[layout.isotopologue.first - 1]);
        if (scan.keepsSome && (code < 0 || !scan.kept[molecule][code])) continue;
      }

      double value = 0.0;
      const auto fastValue = [&](double& v) {
        return intensities ? readers.intensity(line, v) : readers.energy(line, v);
      };
      if (!readNumber(fastValue, layout, valueField, line, value)) [[unlikely]] {
        failField(valueField, line, lineNumber, run);
        break;
      }
      if (request.readsEveryField && !checkEveryField(layout, line, lineNumber, run)) break;
      ScanPoint point{nu, value * scale, molecule, index};
      if (scan.scales) {
        double energy = 0.0;
        if (!readNumber([&](double& v) { return readers.energy(line, v); }, layout, layout.energy,
                        line, energy)) [[unlikely]] {
          failField(layout.energy, line, lineNumber, run);
          break;
        }
        const double ratio = code >= 0 ? scan.ratio[molecule][code] : 0.0;
        if (ratio == 0.0) [[unlikely]] {
          failIsotopologue(scan, line, molecule, lineNumber, run);
          break;
        }
        // The factor of a reduced list's line, bit for bit, with this isotopologue's sums.
        scaling.partitionRatio[0] = ratio;
        point.y *= scaling.factor(0, energy, nu);
      }
      *next++ = point;
    }
  }
  run.lastWavenumber = previous;
  run.size = next - run.points.get();
}

void scanCatalogueRun(const char* text, std::int64_t count, std::int64_t firstRecord,
                      const ScanRequest& request, ScanRun& run, const void* context) noexcept {
  const CatalogueScan& scan = *static_cast<const CatalogueScan*>(context);
  if (scan.layout->form == LineListForm::Columns252) {
    scanCatalogueRunOf<LineListForm::Columns252>(text, count, firstRecord, request, run, scan);
  } else {
    scanCatalogueRunOf<LineListForm::Columns160>(text, count, firstRecord, request, run, scan);
  }
}

// The scan's constants for request over a file of shape.
CatalogueScan catalogueScanOf(const LineListShape& shape, const ScanRequest& request) {
  CatalogueScan scan;
  scan.layout = &catalogueLayout(shape.form);
  scan.lineLength = shape.lineLength;
  scan.crlf = static_cast<std::size_t>(shape.lineLength) == scan.layout->width + 2;
  for (int molecule = 1; molecule <= kMaxMoleculeNumber; ++molecule) {
    scan.taken[molecule] = request.ticked[static_cast<std::size_t>(molecule - 1)];
  }
  scan.keepsSome = !request.isotopologues.empty();
  for (const Isotopologue& kept : request.isotopologues) {
    const IsotopologueEntry* entry = findIsotopologue(kept);
    if (entry == nullptr || kept.molecule < 1 || kept.molecule > kMaxMoleculeNumber) continue;
    const int code = codeIndex(entry->code);
    if (code >= 0) scan.kept[kept.molecule][code] = true;
  }
  scan.scales = scalesIntensities(request);
  if (scan.scales) {
    scan.scaling = request.temperature;
    const double kelvin = request.temperature.kelvin;
    for (const IsotopologueEntry& entry : isotopologueEntries()) {
      const int code = codeIndex(entry.code);
      if (code < 0 || entry.molecule > kMaxMoleculeNumber || !scan.taken[entry.molecule]) continue;
      const Isotopologue isotopologue{entry.molecule, entry.number};
      const std::optional<TemperatureCover> cover = partitionSumCover(isotopologue);
      if (!cover || kelvin < cover->lowest || !(kelvin <= cover->highest)) continue;
      scan.ratio[entry.molecule][code] =
          partitionSum(isotopologue, kReferenceKelvin) / partitionSum(isotopologue, kelvin);
    }
  }
  scan.readsIsotopologue = scan.keepsSome || scan.scales;
  return scan;
}

// The bytes after the file's whole lines: a last line without its line end.
// Scans it when it has the form's width; any other length, or a line feed
// that ends a shorter line among them, is an error.
std::int64_t scanLastLine(const RecordFile& file, const CatalogueScan& scan, std::int64_t lines,
                          const ScanRequest& request, PointSink& sink) {
  const std::int64_t start = lines * scan.lineLength;
  const std::int64_t rest = file.size() - start;
  if (rest <= 0) return 0;
  const auto width = static_cast<std::int64_t>(scan.layout->width);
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
  if (lineFeed != nullptr || static_cast<std::int64_t>(characters) != width) {
    throw catalogueLengthError(lines + 1, characters, *scan.layout,
                               static_cast<std::int64_t>(characters) > width);
  }
  if (scan.crlf) line[scan.lineLength - 2] = '\r';
  line[scan.lineLength - 1] = '\n';
  ScanRun run(1);
  scanCatalogueRun(line, 1, lines, request, run, &scan);
  sink.addRun({run.points.get(), static_cast<std::size_t>(run.size)}, run.records);
  if (run.end == RunEnd::Failed) std::rethrow_exception(run.error);
  return run.size;
}

// The lines of the file with their line end.
std::int64_t wholeLines(const RecordFile& file, const LineListShape& shape) {
  return file.size() / shape.lineLength;
}

double lineWavenumber(const RecordFile& file, const LineListShape& shape, std::int64_t line) {
  const CatalogueLayout& layout = catalogueLayout(shape.form);
  std::vector<char> buffer(static_cast<std::size_t>(shape.lineLength), ' ');
  const std::size_t read = file.readAt(line * shape.lineLength, buffer.data(), buffer.size());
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
  const RunScanner scanner{shape.lineLength, scanCatalogueRun, &scan};
  const std::int64_t lines = wholeLines(file, shape);
  const BlockScanOutcome outcome =
      scanRunsInBlocks(file, lines, request, scanner, sink, blockLines, access);
  if (!outcome.reachedEnd) return outcome.delivered;
  return outcome.delivered + scanLastLine(file, scan, lines, request, sink);
}

void readCatalogueRange(const RecordFile& file, const LineListShape& shape, LineListRange& range) {
  range.countLines = shape.linesIn(file.size());
  if (range.countLines < 1) throw FileError::seekBeforeStart();
  range.nu1 = lineWavenumber(file, shape, 0);
  range.nu2 = lineWavenumber(file, shape, range.countLines - 1);
  if (range.nu1 <= range.nu2) return;
  // Bisection keeps a pair of lines whose wavenumbers descend until they are neighbours.
  std::int64_t low = 0;
  std::int64_t high = range.countLines - 1;
  double nuLow = range.nu1;
  try {
    while (high - low > 1) {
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
    range.outOfOrderAfter = 0;
  }
}

void checkCatalogueTemperature(double kelvin, const MoleculeSelection& ticked,
                               const std::vector<Isotopologue>& isotopologues) {
  const auto text = [](double k) { return writeFloat(k) + " K"; };
  for (const IsotopologueEntry& entry : isotopologueEntries()) {
    if (entry.molecule > kMaxMoleculeNumber ||
        !ticked[static_cast<std::size_t>(entry.molecule - 1)]) {
      continue;
    }
    const Isotopologue isotopologue{entry.molecule, entry.number};
    if (!isotopologues.empty() && std::find(isotopologues.begin(), isotopologues.end(),
                                            isotopologue) == isotopologues.end()) {
      continue;
    }
    const std::optional<TemperatureCover> cover = partitionSumCover(isotopologue);
    if (!cover) continue;
    const std::string name(entry.formula);
    if (kelvin < cover->lowest) {
      throw TemperatureError(text(kelvin) + " is below " + text(cover->lowest) +
                             ", the lowest temperature the partition sums of " + name + " cover");
    }
    if (!(kelvin <= cover->highest)) {
      throw TemperatureError(text(kelvin) + " is above " + text(cover->highest) +
                             ", the highest temperature the partition sums of " + name + " cover");
    }
  }
}

}  // namespace nelvo
