#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "buffered_output.h"
#include "csv_rows.h"
#include "linelist/line_scan.h"
#include "linelist/record_format.h"

namespace nelvo::cli {

// Writes points as CSV rows (writePointRow) to an output, in order. Writing the
// numbers is most of the work of `nelvo lines`, so where the process may run
// on more than one processor a worker thread writes the second half of each
// long run of points into a text of its own while the caller writes the first
// half; the caller then appends that text. When the worker has not started on
// its half by the time the caller is done with its own, the caller writes that
// half too (the other processor is busy elsewhere).
class CsvRowWriter {
 public:
  // valueField: where a point's value stands in its record, for rows written
  // from the records' text (writeRecordRow); without it, or for points without
  // their records, a row is written from the point's numbers (writePointRow).
  explicit CsvRowWriter(BufferedOutput& output,
                        std::optional<RecordField> valueField = std::nullopt);
  ~CsvRowWriter();
  CsvRowWriter(const CsvRowWriter&) = delete;
  CsvRowWriter& operator=(const CsvRowWriter&) = delete;

  // Writes the rows of points; returns once they are all in the output.
  // records: the records the points' `record` indexes (PointSink::addRun), or
  // null. Throws what the output throws.
  void write(std::span<const ScanPoint> points, const char* records = nullptr);

 private:
  enum class Half { None, Posted, Taken, Done };

  void writeRows(std::span<const ScanPoint> points, const char* records);
  char* writeRow(char* out, const ScanPoint& point, const char* records) const noexcept {
    return valueField_ && records != nullptr
               ? writeRecordRow(out, point, records + point.record * record::kLength, *valueField_)
               : writePointRow(out, point);
  }
  void work() noexcept;
  // Waits until the worker is not writing the posted half, and drops it.
  void settle() noexcept;

  BufferedOutput& output_;
  std::optional<RecordField> valueField_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Half half_ = Half::None;
  std::span<const ScanPoint> halfPoints_;
  const char* halfRecords_ = nullptr;
  std::vector<char> halfText_;  // sized by the caller, so the worker never allocates
  std::size_t halfLength_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace nelvo::cli
