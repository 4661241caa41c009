#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "all_fields_sink.h"
#include "buffered_output.h"
#include "catalogue_fields_sink.h"
#include "command_line.h"
#include "commands.h"
#include "csv_rows.h"
#include "linelist/line_scan.h"
#include "linelist/record_format.h"
#include "linelist/shortest_double.h"
#include "order_notice.h"
#include "plot_selection.h"
#include "tool_errors.h"

namespace nelvo::cli {

namespace {

// Where the scan's value stands in a record, when a point's value is that
// field's number as it stands: rows are then written from the records' text.
std::optional<RecordField> valueFieldOf(const ScanRequest& request) {
  if (request.scale != 1.0 || scalesIntensities(request)) return std::nullopt;
  switch (request.quantity) {
    case ScanQuantity::Intensities:
      return kIntensityField;
    case ScanQuantity::Energies:
      return kEnergyField;
  }
  return std::nullopt;
}

// Writes each point as a row "wavenumber,molecule,value". Writing the numbers
// is most of the work of `nelvo lines`: the rows of a run are written on the
// thread that scanned it, while its records are still in that processor's
// cache (prepareRun), so both of the scan's threads write rows.
class CsvSink : public OrderTellingSink {
 public:
  // Rows are written from the records' text only for a reduced list's.
  CsvSink(BufferedOutput& output, const ScanRequest& request, bool reducedRecords)
      : output_(output),
        valueField_(reducedRecords ? valueFieldOf(request) : std::nullopt),
        reducedRecords_(reducedRecords),
        scaled_(scalesIntensities(request)) {}

  void addPoint(int molecule, double x, double y) override {
    output_.commit(writePointRow(output_.room(), ScanPoint{x, y, molecule, 0}));
  }
  void addPoints(std::span<const ScanPoint> points) override { addRun(points, nullptr); }
  void addRun(std::span<const ScanPoint> points, const char* records) override {
    for (const ScanPoint& point : points) {
      output_.commit(writeRow(output_.room(), point, records));
    }
  }
  bool prepareRun(std::span<const ScanPoint> points, const char* records,
                  PreparedRun& rows) const override {
    char* const begin = rows.room(points.size() * kPointRowMaxLength);
    char* out = begin;
    for (const ScanPoint& point : points) out = writeRow(out, point, records);
    rows.setLength(static_cast<std::size_t>(out - begin));
    return true;
  }
  void addPreparedRun(std::span<const ScanPoint>, const char*, std::string_view rows) override {
    output_.append(rows);
  }

 private:
  // A row from the record's text where the value is that field's number as it
  // stands, else from the point's numbers; an intensity scaled to a temperature
  // with seven digits.
  char* writeRow(char* out, const ScanPoint& point, const char* records) const noexcept {
    const char* const record =
        records != nullptr && reducedRecords_ ? records + point.record * record::kLength : nullptr;
    if (scaled_) return writeScaledRow(out, point, record);
    return valueField_ && record != nullptr ? writeRecordRow(out, point, record, *valueField_)
                                            : writePointRow(out, point);
  }

  BufferedOutput& output_;
  std::optional<RecordField> valueField_;
  bool reducedRecords_;
  bool scaled_;
};

// Takes the points for their count alone, which the scan returns.
class CountingSink : public OrderTellingSink {
 public:
  void addPoint(int, double, double) override {}
  void addPoints(std::span<const ScanPoint>) override {}
};

}  // namespace

int runLines(const CommandLine& line) {
  const std::string& path = line.positional.at(0);
  ScanRequest request = selectionFromCommandLine(line, path);
  const bool allFields = wantsAllFields(line);
  // Nothing reaches standard output unless the file opens.
  const LineListShape shape = shapeOf(path, request.form);
  request.form = shape.form;
  request.readsEveryField = allFields && shape.isCatalogue();

  if (line.hasFlag("--count")) {
    CountingSink counting;
    AllFieldsSink checking(nullptr, scalesIntensities(request));
    PointSink& sink =
        allFields && !shape.isCatalogue() ? static_cast<PointSink&>(checking) : counting;
    const std::int64_t count = aboutFile(path, [&] { return scanLines(path, request, sink); });
    std::printf("%lld\n", static_cast<long long>(count));
    return 0;
  }

  BufferedOutput output;
  try {
    if (allFields && shape.isCatalogue()) {
      output.append(kCatalogueFieldsHeader);
      CatalogueFieldsSink sink(&output, shape);
      aboutFile(path, [&] { scanLines(path, request, sink); });
    } else if (allFields) {
      output.append("wavenumber,molecule,intensity,energy,air_half_width\n");
      AllFieldsSink sink(&output, scalesIntensities(request));
      aboutFile(path, [&] { scanLines(path, request, sink); });
    } else {
      output.append("wavenumber,molecule,value\n");
      CsvSink sink(output, request, !shape.isCatalogue());
      aboutFile(path, [&] { scanLines(path, request, sink); });
    }
  } catch (const FileNamedError&) {
    // The lines found before the error are printed, as they would have been
    // without the buffer.
    output.flush();
    throw;
  }
  output.flush();
  return 0;
}

}  // namespace nelvo::cli
