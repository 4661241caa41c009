// Fuzzes the scan of a catalogue read in place (160- and 252-column forms) on
// arbitrary files.
//
// Input: byte 0 selects the form (bit 0: 252 columns), the line end (bit 1:
// CR LF), the quantity (bit 2: energies), the scale (bit 3), whether every
// field of a taken line is checked (bit 4) and the field mode (bit 5). Byte 1
// ticks molecules: bit k ticks every molecule m with (m - 1) % 8 == k. The low
// four bits of bytes 2 and 3 pick the lower and upper bound from a table; the
// low three bits of byte 3's high half give 1..8 lines per block, so that even
// a small file is read in many blocks on two threads as a large one is. The
// rest is the file, or in field mode LF-separated texts taken four at a time as
// a line's molecule, wavenumber, intensity and lower-state energy, put into a
// line of the form whose other fields are sound, so that mutations work on the
// field shapes that the scan's fast readers must read to the same bits as the
// general reader or hand on to it.
//
// Each scan may only return or throw nelvo::Error; its whole outcome (points,
// count, error type and text) must equal that of a plain line-by-line
// reference scan with the general number reader, and every point must carry
// the wavenumber, molecule and value that decodeCatalogueLine reads from its
// line. The scan runs both as scanCatalogue of the chosen shape in small
// blocks and, when the file's first line makes it that shape, as scanLines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "linelist/catalogue_line.h"
#include "linelist/catalogue_scan.h"
#include "linelist/errors.h"
#include "linelist/fortran_number.h"
#include "linelist/line_list_form.h"
#include "linelist/line_scan.h"
#include "linelist/record_file.h"
#include "linelist/stream_decoders.h"
#include "memory_file.h"
#include "scan_outcome.h"

namespace {

using nelvo::fuzz::require;

constexpr std::size_t kHeaderSize = 4;

using nelvo::fuzz::kBounds;
using nelvo::fuzz::Outcome;
using nelvo::fuzz::Point;
using nelvo::fuzz::sameBits;
using nelvo::fuzz::samePoints;

// Collects the points, and checks each against decodeCatalogueLine of its line.
class CheckingSink : public nelvo::PointSink {
 public:
  CheckingSink(std::vector<Point>& points, const nelvo::LineListShape& shape,
               const nelvo::ScanRequest& request)
      : points_(points), shape_(shape), request_(request) {}

  void addPoint(int molecule, double x, double y) override { points_.push_back({molecule, x, y}); }

  void addRun(std::span<const nelvo::ScanPoint> points, const char* records) override {
    const nelvo::CatalogueLayout& layout = nelvo::catalogueLayout(shape_.form);
    for (const nelvo::ScanPoint& point : points) {
      const char* const line =
          records + static_cast<std::int64_t>(point.record) * shape_.lineLength;
      const nelvo::CatalogueLine decoded = decode(layout, line);
      const double value = request_.quantity == nelvo::ScanQuantity::Intensities ? decoded.intensity
                                                                                 : decoded.energy;
      if (decoded.molecule != 0) {
        require(decoded.molecule == point.molecule && sameBits(decoded.wavenumber, point.x) &&
                    sameBits(value * request_.scale, point.y),
                "a point differs from decodeCatalogueLine of its line");
      }
      addPoint(point.molecule, point.x, point.y);
    }
  }

 private:
  // Every field of line; molecule 0 when a field the scan does not read is not a number.
  static nelvo::CatalogueLine decode(const nelvo::CatalogueLayout& layout, const char* line) {
    try {
      return nelvo::decodeCatalogueLine(layout, {line, layout.width}, 1);
    } catch (const nelvo::Error&) {
      return {};
    }
  }

  std::vector<Point>& points_;
  const nelvo::LineListShape& shape_;
  const nelvo::ScanRequest& request_;
};

class ReferenceSink : public nelvo::PointSink {
 public:
  explicit ReferenceSink(std::vector<Point>& points) : points_(points) {}
  void addPoint(int molecule, double x, double y) override { points_.push_back({molecule, x, y}); }

 private:
  std::vector<Point>& points_;
};

double numberOf(const nelvo::CatalogueLayout& layout, const nelvo::CatalogueField& field,
                std::string_view line, std::int64_t lineNumber) {
  const std::string_view text = field.in(line.data());
  double value = 0;
  if (!nelvo::detail::readFortranNumberGeneral(text, layout.dExponents, value)) {
    throw nelvo::catalogueFieldError(lineNumber, field, text);
  }
  return value;
}

// The scan's rules applied to one line of the form's width; false when the line
// ends the scan above the range.
bool referenceLine(const nelvo::CatalogueLayout& layout, std::string_view line,
                   std::int64_t lineNumber, const nelvo::ScanRequest& request,
                   nelvo::PointSink& sink, std::int64_t& count) {
  const double nu = numberOf(layout, layout.wavenumber, line, lineNumber);
  if (nu > request.upper) return false;
  if (nu < request.lower) return true;
  const std::string_view moleculeText = layout.molecule.in(line.data());
  int molecule = 0;
  if (!nelvo::readFortranInteger(moleculeText, molecule)) {
    throw nelvo::catalogueFieldError(lineNumber, layout.molecule, moleculeText);
  }
  if (molecule < 1 || molecule > nelvo::kMaxMoleculeNumber ||
      !request.ticked[static_cast<std::size_t>(molecule - 1)]) {
    return true;
  }
  const bool intensities = request.quantity == nelvo::ScanQuantity::Intensities;
  const double value =
      numberOf(layout, intensities ? layout.intensity : layout.energy, line, lineNumber);
  if (request.readsEveryField) nelvo::decodeCatalogueLine(layout, line, lineNumber);
  sink.addPoint(molecule, nu, value * request.scale);
  ++count;
  return true;
}

// The scan line by line: each line up to its line feed must be as long as the
// form's lines (a last line without one too), its line end the shape's.
std::int64_t referenceScan(std::string_view file, const nelvo::LineListShape& shape,
                           const nelvo::ScanRequest& request, nelvo::PointSink& sink) {
  const nelvo::CatalogueLayout& layout = nelvo::catalogueLayout(shape.form);
  const auto length = static_cast<std::size_t>(shape.lineLength);
  const bool crlf = length == layout.width + 2;
  std::int64_t count = 0;
  std::int64_t lineNumber = 0;
  for (std::size_t at = 0; at < file.size(); at += length) {
    ++lineNumber;
    const std::string_view rest = file.substr(at);
    const std::size_t lineFeed = rest.find('\n');
    if (lineFeed == std::string_view::npos || lineFeed >= length) {
      // No line feed where one must be: a longer line, or the last line of the file.
      std::size_t characters = std::min(rest.size(), length);
      if (rest.size() < length && characters > 0 && rest[characters - 1] == '\r') --characters;
      if (rest.size() >= length || characters != layout.width) {
        throw nelvo::catalogueLengthError(lineNumber, characters, layout,
                                          rest.size() >= length || characters > layout.width);
      }
      referenceLine(layout, rest, lineNumber, request, sink, count);
      break;
    }
    if (lineFeed != length - 1 || (crlf && rest[lineFeed - 1] != '\r')) {
      const std::size_t characters =
          lineFeed > 0 && rest[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
      throw nelvo::catalogueLengthError(lineNumber, characters, layout, false);
    }
    if (!referenceLine(layout, rest, lineNumber, request, sink, count)) break;
  }
  return count;
}

template <typename Scan>
Outcome run(Scan scan) {
  Outcome outcome;
  try {
    outcome.count = scan(outcome.points);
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
    require(request.ticked[static_cast<std::size_t>(point.molecule - 1)],
            "point of an unticked molecule");
    require(request.lower <= point.x && point.x <= request.upper, "point outside the bounds");
  }
  require(actual.errorKind == expected.errorKind, "error type differs from the reference scan");
  require(actual.errorText == expected.errorText, "error text differs from the reference scan");
  require(actual.count == expected.count, "count differs from the reference scan");
  require(samePoints(actual.points, expected.points), "points differ from the reference scan");
}

// A line of layout's form with every field sound.
std::string soundLine(const nelvo::CatalogueLayout& layout) {
  std::string line(layout.width, ' ');
  const auto put = [&](const nelvo::CatalogueField& field, std::string_view text) {
    line.replace(field.last - text.size(), text.size(), text);
  };
  put(layout.molecule, "1");
  put(layout.isotopologue, "1");
  put(layout.wavenumber, "1000.000000");
  put(layout.intensity, "1.571E-21");
  put(layout.einsteinA, "1.234E-01");
  put(layout.airHalfWidth, ".0520");
  put(layout.selfHalfWidth, ".300");
  put(layout.energy, "1059.8353");
  put(layout.nAir, "0.76");
  put(layout.shift, "-.002100");
  put(layout.upperGlobal, "0 1 0");
  put(layout.lowerGlobal, "0 0 0");
  put(layout.upperLocal, "8  6  3");
  put(layout.lowerLocal, "7  5  2");
  return line;
}

// Lines built from LF-separated texts taken four at a time as molecule,
// wavenumber, intensity and energy, each right-aligned in its field (cut to
// its width).
std::string linesFromFields(std::string_view fields, const nelvo::CatalogueLayout& layout,
                            std::string_view lineEnd) {
  std::vector<std::string_view> texts;
  for (std::size_t at = 0; at <= fields.size();) {
    const std::size_t end = std::min(fields.find('\n', at), fields.size());
    texts.push_back(fields.substr(at, end - at));
    at = end + 1;
  }
  const std::string sound = soundLine(layout);
  std::string file;
  for (std::size_t i = 0; i + 4 <= texts.size(); i += 4) {
    std::string line = sound;
    const nelvo::CatalogueField* fieldsOfLine[] = {&layout.molecule, &layout.wavenumber,
                                                   &layout.intensity, &layout.energy};
    for (std::size_t k = 0; k < 4; ++k) {
      const nelvo::CatalogueField& field = *fieldsOfLine[k];
      const std::string_view text = texts[i + k].substr(0, field.width());
      line.replace(field.first - 1, field.width(), std::string(field.width() - text.size(), ' '));
      line.replace(field.last - text.size(), text.size(), text);
    }
    file += line;
    file += lineEnd;
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nelvo::fuzz::MemoryFile file;
  if (size < kHeaderSize) return 0;

  const nelvo::LineListForm form =
      (data[0] & 1) != 0 ? nelvo::LineListForm::Columns252 : nelvo::LineListForm::Columns160;
  const nelvo::CatalogueLayout& layout = nelvo::catalogueLayout(form);
  const bool crlf = (data[0] & 2) != 0;
  const nelvo::LineListShape shape{form, static_cast<std::int64_t>(layout.width) + (crlf ? 2 : 1)};

  nelvo::ScanRequest request;
  for (int molecule = 1; molecule <= nelvo::kMaxMoleculeNumber; ++molecule) {
    request.ticked[static_cast<std::size_t>(molecule - 1)] =
        ((data[1] >> ((molecule - 1) % 8)) & 1) != 0;
  }
  request.quantity =
      (data[0] & 4) != 0 ? nelvo::ScanQuantity::Energies : nelvo::ScanQuantity::Intensities;
  request.scale = (data[0] & 8) != 0 ? 1e25 : 1.0;
  request.readsEveryField = (data[0] & 16) != 0;
  constexpr std::size_t kBoundCount = sizeof kBounds / sizeof kBounds[0];
  request.lower = kBounds[data[2] % kBoundCount];
  request.upper = kBounds[data[3] % kBoundCount];
  const std::int64_t blockLines = 1 + ((data[3] >> 4) & 7);

  const std::string_view input(reinterpret_cast<const char*>(data + kHeaderSize),
                               size - kHeaderSize);
  const std::string content = (data[0] & 32) != 0
                                  ? linesFromFields(input, layout, crlf ? "\r\n" : "\n")
                                  : std::string(input);
  file.assign(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());

  const Outcome expected = run([&](std::vector<Point>& points) {
    ReferenceSink sink(points);
    return referenceScan(content, shape, request, sink);
  });
  checkAgainstReference(run([&](std::vector<Point>& points) {
                          CheckingSink sink(points, shape, request);
                          const nelvo::RecordFile records(file.path());
                          return nelvo::scanCatalogue(records, shape, request, sink, blockLines);
                        }),
                        expected, request);

  // scanLines refuses a file that starts as a compressed one does.
  const nelvo::LineListShape detected = nelvo::lineListShapeOf(content, std::nullopt);
  const std::string_view start =
      std::string_view(content).substr(0, nelvo::kCompressionMagicLength);
  if (detected.form == shape.form && detected.lineLength == shape.lineLength &&
      nelvo::detectCompression(start) == nelvo::Compression::None) {
    checkAgainstReference(run([&](std::vector<Point>& points) {
                            CheckingSink sink(points, shape, request);
                            return nelvo::scanLines(file.path(), request, sink);
                          }),
                          expected, request);
  }
  return 0;
}
