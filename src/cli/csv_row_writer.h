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
// on more than one processor a long run of points is written in pieces by two
// threads: the caller takes pieces from the front and writes them straight to
// the output, a worker takes them from the back into texts of their own, and
// where the two meet the caller appends the worker's texts. Whichever thread
// has more time writes more: the caller, when it also scans, writes less; when
// the other processor is busy elsewhere, the caller writes nearly all.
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
  void writeRows(std::span<const ScanPoint> points, const char* records);
  char* writeRow(char* out, const ScanPoint& point, const char* records) const noexcept {
    return valueField_ && records != nullptr
               ? writeRecordRow(out, point, records + point.record * record::kLength, *valueField_)
               : writePointRow(out, point);
  }
  std::span<const ScanPoint> piece(std::size_t index) const;
  char* pieceText(std::size_t index) {
    return pieceText_.data() + index * kPieceRows * kPointRowMaxLength;
  }
  // The caller's next piece from the front, or none where the two have met.
  std::optional<std::size_t> takeFront();
  // Ends the run for the worker: waits until it is done with its piece, and
  // returns the first piece it took (the pieces from there on are its).
  std::size_t closeRun() noexcept;
  void work() noexcept;

  static constexpr std::size_t kPieceRows = 1024;

  BufferedOutput& output_;
  std::optional<RecordField> valueField_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // The run being written: pieces before front_ are the caller's, from back_ on
  // the worker's.
  std::span<const ScanPoint> points_;
  const char* records_ = nullptr;
  std::size_t front_ = 0;
  std::size_t back_ = 0;
  bool open_ = false;           // the worker may take pieces
  bool workerWriting_ = false;  // the worker is writing a piece it took
  bool stop_ = false;
  // Sized by the caller, so the worker never allocates.
  std::vector<char> pieceText_;
  std::vector<std::size_t> pieceLength_;
  std::thread worker_;
};

}  // namespace nelvo::cli
