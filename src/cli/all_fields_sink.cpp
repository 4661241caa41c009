/*
 * Turns each point of a scan's run into a CSV row of all fields, taking wavenumber, molecule and
 * intensity from the point and energy and air half-width from its fixed-length record. addRun
 * writes row by row into the BufferedOutput. prepareRun builds a run's rows into a PreparedRun
 * without touching the output, and addPreparedRun appends them. With no output, each record is
 * still decoded, so a field that is not a number still fails.
 */
#include "all_fields_sink.h"

#include <stdexcept>

#include "csv_rows.h"
#include "linelist/errors.h"
#include "linelist/line_record.h"
#include "linelist/record_format.h"

namespace nelvo::cli {
namespace {

const char* recordOf(const ScanPoint& point, const char* records) {
  // point.record indexes the run's records, which lie back to back, record::kLength bytes each.
  return records + point.record * record::kLength;
}

// The line of a point the scan took: its wavenumber, molecule and intensity as
// the scan read them, the rest decoded from its record as decodeRecord would.
LineRecord lineOf(const ScanPoint& point, const char* record) {
  const std::string_view text(record, record::kLength);
  LineRecord line;
  line.wavenumber = point.x;
  line.molecule = point.molecule;
  line.intensity = point.y;
  line.energy = recordEnergy(text);
  line.airHalfWidth = recordAirHalfWidth(text);
  return line;
}

}  // namespace

void AllFieldsSink::addPoint(int, double, double) {
  throw std::logic_error("AllFieldsSink takes runs with their records");
}

void AllFieldsSink::addPoints(std::span<const ScanPoint>) {
  throw std::logic_error("AllFieldsSink takes runs with their records");
}

void AllFieldsSink::addRun(std::span<const ScanPoint> points, const char* records) {
  static_assert(kAllFieldsRowMaxLength <= BufferedOutput::kRowRoom);
  for (const ScanPoint& point : points) {
    const char* const record = recordOf(point, records);
    const LineRecord line = lineOf(point, record);
    // The line is decoded before the output check, so counting without output still fails at a bad
    // field.
    if (output_ != nullptr)
      output_->commit(writeAllFieldsRow(output_->room(), line, record, scaledIntensities_));
  }
}

bool AllFieldsSink::prepareRun(std::span<const ScanPoint> points, const char* records,
                               PreparedRun& rows) const {
  // Reserves the worst case, kAllFieldsRowMaxLength per point, so rows are written without
  // checking room.
  char* const begin = rows.room(output_ != nullptr ? points.size() * kAllFieldsRowMaxLength : 0);
  char* out = begin;
  try {
    for (const ScanPoint& point : points) {
      const char* const record = recordOf(point, records);
      const LineRecord line = lineOf(point, record);
      if (output_ != nullptr) out = writeAllFieldsRow(out, line, record, scaledIntensities_);
    }
  } catch (const ConversionError&) {
    return false;  // delivered by addRun, which fails at that line in its turn
  }
  // Keeps only the bytes actually written, which are usually fewer than were reserved.
  rows.setLength(static_cast<std::size_t>(out - begin));
  return true;
}

void AllFieldsSink::addPreparedRun(std::span<const ScanPoint>, const char*, std::string_view rows) {
  if (output_ != nullptr) output_->append(rows);
}

}  // namespace nelvo::cli
