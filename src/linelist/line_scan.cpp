#include "line_scan.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "errors.h"
#include "number_text.h"
#include "record_file.h"
#include "record_format.h"

namespace nelvo {

namespace {

// Records read per system call: large enough that the call cost vanishes,
// small enough to stay in the processor's cache.
constexpr std::int64_t kBlockRecords = 16384;
constexpr auto kRecordLength = static_cast<std::int64_t>(record::kLength);

enum class LineOutcome { Taken, Skipped, AboveRange };

double fieldAsFloat(std::string_view field) {
  double value = 0.0;
  if (!tryReadFloat(field, value)) throw ConversionError::notAFloat(field);
  return value;
}

// Applies the scan's rules to one whole record.
LineOutcome scanRecord(std::string_view text, const ScanRequest& request, PointSink& sink) {
  const double nu =
      fieldAsFloat(positions(text, record::kWavenumberFirst, record::kWavenumberLast));
  if (nu > request.upper) return LineOutcome::AboveRange;
  if (nu < request.lower) return LineOutcome::Skipped;

  const std::string_view moleculeText = trimmed(positions(text, record::kMolecule, text.size()));
  int molecule = 0;
  if (!tryReadInteger(moleculeText, molecule)) throw ConversionError::notAnInteger(moleculeText);
  if (molecule < 1 || molecule > kMoleculeCount || !request.ticked[molecule - 1]) {
    return LineOutcome::Skipped;
  }

  const std::string_view valueText =
      request.quantity == ScanQuantity::Intensities
          ? trimmed(positions(text, record::kIntensityFirst, record::kIntensityLast))
          : positions(text, record::kEnergyFirst, record::kEnergyLast);
  sink.addPoint(molecule, nu, fieldAsFloat(valueText) * request.scale);
  return LineOutcome::Taken;
}

}  // namespace

std::int64_t scanLines(const std::string& path, const ScanRequest& request, PointSink& sink) {
  RecordFile file(path);
  const std::int64_t records = file.size() / kRecordLength;
  const auto buffer = std::make_unique<char[]>(kBlockRecords * kRecordLength);

  std::int64_t count = 0;
  for (std::int64_t first = 0; first < records; first += kBlockRecords) {
    const std::int64_t wanted = std::min(kBlockRecords, records - first);
    const std::size_t bytes = file.readAt(first * kRecordLength, buffer.get(),
                                          static_cast<std::size_t>(wanted * kRecordLength));
    // A file truncated while it is scanned: the whole records read are scanned,
    // then the missing record is a read beyond the end.
    const std::int64_t whole = static_cast<std::int64_t>(bytes) / kRecordLength;
    for (std::int64_t i = 0; i < whole; ++i) {
      const std::string_view text(buffer.get() + i * kRecordLength, record::kLength);
      switch (scanRecord(text, request, sink)) {
        case LineOutcome::Taken:
          ++count;
          break;
        case LineOutcome::Skipped:
          break;
        case LineOutcome::AboveRange:
          return count;
      }
    }
    if (whole < wanted) throw FileError::readBeyondEnd();
  }
  return count;
}

}  // namespace nelvo
