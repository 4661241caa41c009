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
// Each scan may only return or throw nelvo::Error. Its points must lie within
// the bounds, belong to a ticked molecule 1..3 and number what it returns; and
// the whole outcome (points, count, error type and text) must equal that of a
// plain record-by-record reference scan.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "linelist/errors.h"
#include "linelist/line_scan.h"
#include "linelist/number_text.h"
#include "linelist/scan_pipeline.h"
#include "memory_file.h"

namespace {

using nelvo::fuzz::require;

constexpr std::size_t kHeaderSize = 3;
constexpr std::size_t kRecordLength = 46;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kBounds[] = {-kInfinity, -1e300, -1, -0.0, 0,   0.5,    1,     2,
                              9.5,        10,     20, 99.5, 100, 1000.5, 1e300, kInfinity};

struct Point {
  int molecule;
  double x;
  double y;
};

struct Outcome {
  std::vector<Point> points;
  std::int64_t count = 0;
  std::string errorKind;  // empty when the scan returned
  std::string errorText;
};

bool samePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].molecule != b[i].molecule || std::memcmp(&a[i].x, &b[i].x, sizeof(double)) != 0 ||
        std::memcmp(&a[i].y, &b[i].y, sizeof(double)) != 0) {
      return false;
    }
  }
  return true;
}

class CollectingSink : public nelvo::PointSink {
 public:
  explicit CollectingSink(std::vector<Point>& points) : points_(points) {}
  void addPoint(int molecule, double x, double y) override { points_.push_back({molecule, x, y}); }

 private:
  std::vector<Point>& points_;
};

double readField(std::string_view field) {
  double value = 0;
  if (!nelvo::tryReadFloat(field, value)) throw nelvo::ConversionError::notAFloat(field);
  return value;
}

// The scan's rules applied to each whole record in turn, with plain substrings.
std::int64_t referenceScan(std::string_view file, const nelvo::ScanRequest& request,
                           nelvo::PointSink& sink) {
  std::int64_t count = 0;
  for (std::size_t at = 0; at + kRecordLength <= file.size(); at += kRecordLength) {
    const std::string_view record = file.substr(at, kRecordLength);
    const double nu = readField(record.substr(0, 12));
    if (nu > request.upper) break;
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
Outcome run(Scan scan) {
  Outcome outcome;
  CollectingSink sink(outcome.points);
  try {
    outcome.count = scan(sink);
  } catch (const nelvo::Error& error) {
    outcome.errorKind = error.kind();
    outcome.errorText = error.what();
  }
  return outcome;
}

void checkAgainstReference(const Outcome& actual, const Outcome& expected,
                           const nelvo::ScanRequest& request) {
  if (actual.errorKind.empty()) {
    require(actual.count == static_cast<std::int64_t>(actual.points.size()),
            "returned count differs from the points delivered");
  }
  for (const Point& point : actual.points) {
    require(point.molecule >= 1 && point.molecule <= 3, "molecule outside 1..3");
    require(request.ticked[point.molecule - 1], "point of an unticked molecule");
    require(request.lower <= point.x && point.x <= request.upper, "point outside the bounds");
  }
  require(actual.errorKind == expected.errorKind, "error type differs from the reference scan");
  require(actual.errorText == expected.errorText, "error text differs from the reference scan");
  require(actual.count == expected.count, "count differs from the reference scan");
  require(samePoints(actual.points, expected.points), "points differ from the reference scan");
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
  const Outcome expected =
      run([&](nelvo::PointSink& sink) { return referenceScan(content, request, sink); });
  checkAgainstReference(
      run([&](nelvo::PointSink& sink) { return nelvo::scanLines(file.path(), request, sink); }),
      expected, request);
  checkAgainstReference(run([&](nelvo::PointSink& sink) {
                          return nelvo::scanLinesInBlocks(file.path(), request, sink, blockRecords);
                        }),
                        expected, request);
  return 0;
}
