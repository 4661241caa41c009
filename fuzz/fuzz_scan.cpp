// Fuzzes scanLines and the two-thread block scan on arbitrary line-list files.
//
// Input: byte 0 selects the molecules (bits 0-2), the quantity (bit 3), the
// scale (bit 4) and the field mode (bit 5). The low four bits of bytes 1 and 2
// pick the lower and upper bound from a table; the low three bits of byte 2's
// high half give 1..8 records per block for scanLinesInBlocks, so that even a
// small file is read in many blocks on two threads as a large file is. The
// rest is the file, or in field mode the texts of the records' number fields,
// so that mutations work on the field shapes that the scan's readers must all
// accept or reject alike.
//
// Byte 2's bit 7 has the scans deliver through a sink that prepares its runs
// on the scanning threads (PointSink::prepareRun): a row per point with the
// point and its record's text, which the delivery checks against the point.
// Byte 0's bit 7 cuts the file during the block scan: after the block that
// byte 1's bits 4-5 pick (1..4) is delivered, the file is truncated to where
// byte 1's bits 6-7 say: the end of the records passed, 20 bytes into the next
// record, nothing, or one block further.
//
// scanLines runs with the reduced form forced (the first line of a fuzzed
// file may look like a catalogue's), and not on a file that starts as a
// compressed one does, which it refuses. Each scan may only return or throw
// nelvo::Error. Its points must lie within
// the bounds, belong to a ticked molecule 1..3 and number what it returns; and
// the whole outcome (points, count, error type and text) must equal that of a
// plain record-by-record reference scan. A scan whose file was cut may instead
// end in "Read beyond end of file" when the reference scan of the cut file
// reads to its end: its points then start the reference's and hold at least
// those of the cut file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "linelist/errors.h"
#include "linelist/line_scan.h"
#include "linelist/number_text.h"
#include "linelist/scan_pipeline.h"
#include "linelist/stream_decoders.h"
#include "memory_file.h"
#include "scan_outcome.h"

namespace {

using nelvo::fuzz::require;

constexpr std::size_t kHeaderSize = 3;
constexpr std::size_t kRecordLength = 46;

using nelvo::fuzz::kBounds;
using nelvo::fuzz::Outcome;
using nelvo::fuzz::Point;
using nelvo::fuzz::samePoints;

// Called after each block a scan delivers, with the records passed.
using BlockHook = std::function<void(std::int64_t passed)>;

class CollectingSink : public nelvo::PointSink {
 public:
  CollectingSink(std::vector<Point>& points, const BlockHook& afterBlock)
      : points_(points), afterBlock_(afterBlock) {}
  void addPoint(int molecule, double x, double y) override { points_.push_back({molecule, x, y}); }
  void recordsPassed(std::int64_t passed, std::int64_t /*records*/) override {
    if (afterBlock_) afterBlock_(passed);
  }

 private:
  std::vector<Point>& points_;
  const BlockHook& afterBlock_;
};

// Prepares each run on its scanning thread as rows of the point and its
// record's text, and checks at delivery that the rows are those of the run.
class PreparingSink : public CollectingSink {
 public:
  using CollectingSink::CollectingSink;

  bool prepareRun(std::span<const nelvo::ScanPoint> points, const char* records,
                  nelvo::PreparedRun& prepared) const override {
    char* row = prepared.room(points.size() * kRowLength);
    for (const nelvo::ScanPoint& point : points) {
      std::memcpy(row, &point, sizeof point);
      std::memcpy(row + sizeof point, records + point.record * kRecordLength, kRecordLength);
      row += kRowLength;
    }
    prepared.setLength(points.size() * kRowLength);
    return true;
  }

  void addPreparedRun(std::span<const nelvo::ScanPoint> points, const char* /*records*/,
                      std::string_view prepared) override {
    require(prepared.size() == points.size() * kRowLength, "prepared rows differ from the run");
    for (std::size_t i = 0; i < points.size(); ++i) {
      const std::string_view row = prepared.substr(i * kRowLength, kRowLength);
      nelvo::ScanPoint rowPoint;
      std::memcpy(&rowPoint, row.data(), sizeof rowPoint);
      const nelvo::ScanPoint& point = points[i];
      require(rowPoint.molecule == point.molecule && rowPoint.record == point.record &&
                  std::memcmp(&rowPoint.x, &point.x, sizeof point.x) == 0 &&
                  std::memcmp(&rowPoint.y, &point.y, sizeof point.y) == 0,
              "a prepared row differs from its point");
      checkRecordText(row.substr(sizeof rowPoint), point);
    }
    addPoints(points);
  }

 private:
  static constexpr std::size_t kRowLength = sizeof(nelvo::ScanPoint) + kRecordLength;

  // The record a point came from holds its wavenumber and molecule, unless a
  // cut of the file since the scan read it has turned part of it into zeros.
  static void checkRecordText(std::string_view record, const nelvo::ScanPoint& point) {
    if (record.find('\0') != std::string_view::npos) return;
    double x = 0;
    int molecule = 0;
    require(
        nelvo::tryReadFloat(record.substr(0, 12), x) && std::memcmp(&x, &point.x, sizeof x) == 0,
        "a prepared record's wavenumber differs from its point");
    require(nelvo::tryReadInteger(nelvo::trimmed(record.substr(43)), molecule) &&
                molecule == point.molecule,
            "a prepared record's molecule differs from its point");
  }
};

double readField(std::string_view field) {
  double value = 0;
  if (!nelvo::tryReadFloat(field, value)) throw nelvo::ConversionError::notAFloat(field);
  return value;
}

// The scan's rules applied to each whole record in turn, with plain substrings.
// stoppedAbove tells whether it stopped at a record above the range.
std::int64_t referenceScan(std::string_view file, const nelvo::ScanRequest& request,
                           nelvo::PointSink& sink, bool& stoppedAbove) {
  std::int64_t count = 0;
  stoppedAbove = false;
  for (std::size_t at = 0; at + kRecordLength <= file.size(); at += kRecordLength) {
    const std::string_view record = file.substr(at, kRecordLength);
    const double nu = readField(record.substr(0, 12));
    if (nu > request.upper) {
      stoppedAbove = true;
      break;
    }
    if (nu < request.lower) continue;
    const std::string_view moleculeText = nelvo::trimmed(record.substr(43));
    int molecule = 0;
    if (!nelvo::tryReadInteger(moleculeText, molecule)) {
      throw nelvo::ConversionError::notAnInteger(moleculeText);
    }
    if (molecule < 1 || molecule > 3 || !request.ticked[molecule - 1]) continue;
    const std::string_view valueText = request.quantity == nelvo::ScanQuantity::Intensities
                                           ? nelvo::trimmed(record.substr(12, 11))
                                           : record.substr(29, 10);
    sink.addPoint(molecule, nu, readField(valueText) * request.scale);
    ++count;
  }
  return count;
}

std::string rightAligned(std::string_view text, std::size_t width) {
  text = text.substr(0, width);
  return std::string(width - text.size(), ' ') + std::string(text);
}

// Records built from LF-separated texts taken three at a time as wavenumber,
// intensity and energy, with molecules 1, 2, 3 in turn.
std::string recordsFromFields(std::string_view fields) {
  std::vector<std::string_view> texts;
  for (std::size_t at = 0; at <= fields.size();) {
    const std::size_t end = std::min(fields.find('\n', at), fields.size());
    texts.push_back(fields.substr(at, end - at));
    at = end + 1;
  }
  std::string file;
  for (std::size_t i = 0; i + 3 <= texts.size(); i += 3) {
    file += rightAligned(texts[i], 12) + rightAligned(texts[i + 1], 11) + " .0700" +
            rightAligned(texts[i + 2], 9) + "     " + static_cast<char>('1' + i / 3 % 3) + "\r\n";
  }
  return file;
}

template <typename Scan>
Outcome run(Scan scan, bool prepares = false, const BlockHook& afterBlock = {}) {
  Outcome outcome;
  CollectingSink collecting(outcome.points, afterBlock);
  PreparingSink preparing(outcome.points, afterBlock);
  try {
    outcome.count = scan(prepares ? static_cast<nelvo::PointSink&>(preparing) : collecting);
  } catch (const nelvo::Error& error) {
    outcome.errorKind = error.kind();
    outcome.errorText = error.what();
  }
  return outcome;
}

Outcome runReference(std::string_view content, const nelvo::ScanRequest& request,
                     bool& stoppedAbove) {
  return run(
      [&](nelvo::PointSink& sink) { return referenceScan(content, request, sink, stoppedAbove); });
}

void checkPoints(const Outcome& actual, const nelvo::ScanRequest& request) {
  if (actual.errorKind.empty()) {
    require(actual.count == static_cast<std::int64_t>(actual.points.size()),
            "returned count differs from the points delivered");
  }
  for (const Point& point : actual.points) {
    require(point.molecule >= 1 && point.molecule <= 3, "molecule outside 1..3");
    require(request.ticked[point.molecule - 1], "point of an unticked molecule");
    require(request.lower <= point.x && point.x <= request.upper, "point outside the bounds");
  }
}

void checkAgainstReference(const Outcome& actual, const Outcome& expected,
                           const nelvo::ScanRequest& request) {
  checkPoints(actual, request);
  require(actual.errorKind == expected.errorKind, "error type differs from the reference scan");
  require(actual.errorText == expected.errorText, "error text differs from the reference scan");
  require(actual.count == expected.count, "count differs from the reference scan");
  require(samePoints(actual.points, expected.points), "points differ from the reference scan");
}

// A scan whose file was cut to cutContent during it: the whole reference
// outcome (the records it needed were read before the cut), or a read beyond
// the end after at least the points of the cut file, when the reference scan
// of the cut file reads to its end.
void checkCutScan(const Outcome& actual, const Outcome& expected, std::string_view cutContent,
                  const nelvo::ScanRequest& request) {
  checkPoints(actual, request);
  bool stoppedAbove = false;
  const Outcome cut = runReference(cutContent, request, stoppedAbove);
  const std::string beyondEnd = nelvo::FileError::readBeyondEnd().what();
  if (actual.errorKind != "FileError" || actual.errorText != beyondEnd) {
    checkAgainstReference(actual, expected, request);
    return;
  }
  require(cut.errorKind.empty() && !stoppedAbove,
          "a cut scan read beyond the end although it ends before the cut");
  require(actual.points.size() >= cut.points.size() &&
              actual.points.size() <= expected.points.size() &&
              samePoints(actual.points,
                         std::vector<Point>(expected.points.begin(),
                                            expected.points.begin() +
                                                static_cast<std::ptrdiff_t>(actual.points.size()))),
          "a cut scan's points are not the reference's up to the cut");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nelvo::fuzz::MemoryFile file;
  if (size < kHeaderSize) return 0;

  nelvo::ScanRequest request;
  for (int m = 0; m < 3; ++m) request.ticked[m] = ((data[0] >> m) & 1) != 0;
  request.quantity =
      (data[0] & 8) != 0 ? nelvo::ScanQuantity::Energies : nelvo::ScanQuantity::Intensities;
  request.scale = (data[0] & 16) != 0 ? 1e25 : 1.0;
  constexpr std::size_t kBoundCount = sizeof kBounds / sizeof kBounds[0];
  request.lower = kBounds[data[1] % kBoundCount];
  request.upper = kBounds[data[2] % kBoundCount];

  const std::string_view input(reinterpret_cast<const char*>(data + kHeaderSize),
                               size - kHeaderSize);
  const std::string content = (data[0] & 32) != 0 ? recordsFromFields(input) : std::string(input);
  file.assign(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());

  const std::int64_t blockRecords = 1 + ((data[2] >> 4) & 7);
  const bool prepares = (data[2] & 0x80) != 0;
  bool stoppedAbove = false;
  const Outcome expected = runReference(content, request, stoppedAbove);
  // scanLines reads the file as a reduced list whatever its first line (catalogues have
  // their own target); a compressed file it refuses before reading.
  request.form = nelvo::LineListForm::Reduced;
  const std::string_view start =
      std::string_view(content).substr(0, nelvo::kCompressionMagicLength);
  if (nelvo::detectCompression(start) == nelvo::Compression::None) {
    checkAgainstReference(
        run([&](nelvo::PointSink& sink) { return nelvo::scanLines(file.path(), request, sink); },
            prepares),
        expected, request);
  }

  const auto blockScan = [&](nelvo::PointSink& sink) {
    return nelvo::scanLinesInBlocks(file.path(), request, sink, blockRecords);
  };
  if ((data[0] & 0x80) == 0) {
    checkAgainstReference(run(blockScan, prepares), expected, request);
    return 0;
  }
  // The cut: after which block, and to what length, only ever shorter than the records.
  const std::int64_t cutAfterBlock = 1 + ((data[1] >> 4) & 3);
  const int cutTo = (data[1] >> 6) & 3;
  const std::size_t wholeLength = content.size() / kRecordLength * kRecordLength;
  std::int64_t blocksPassed = 0;
  std::size_t cutLength = content.size();
  const BlockHook cutFile = [&](std::int64_t passed) {
    if (++blocksPassed != cutAfterBlock) return;
    const auto passedLength = static_cast<std::size_t>(passed) * kRecordLength;
    const std::size_t length =
        cutTo == 0   ? passedLength
        : cutTo == 1 ? passedLength + 20
        : cutTo == 2 ? 0
                     : passedLength + static_cast<std::size_t>(blockRecords) * kRecordLength;
    if (length >= wholeLength) return;
    cutLength = length;
    file.truncate(length);
  };
  const Outcome actual = run(blockScan, prepares, cutFile);
  if (cutLength == content.size()) {
    checkAgainstReference(actual, expected, request);
  } else {
    checkCutScan(actual, expected, std::string_view(content).substr(0, cutLength), request);
  }
  return 0;
}
