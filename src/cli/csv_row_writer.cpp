/*
 * Writes a run of points as CSV rows in order, splitting long runs between the calling thread and
 * one worker thread. Both share a piece index range under mutex_: the caller takes pieces from
 * front_ and writes them directly to the output, while the worker takes them from back_ into
 * pieceText_. closeRun stops the worker once the two meet, and the caller then appends the
 * worker's pieces in order.
 */
#include "csv_row_writer.h"

#include <algorithm>
#include <string_view>

#include "csv_rows.h"
#include "linelist/processors.h"

namespace nelvo::cli {

namespace {

// Runs shorter than this are written by the caller alone: handing pieces over
// would cost more than it saves.
constexpr std::size_t kSplitFrom = 1024;

}  // namespace

CsvRowWriter::CsvRowWriter(BufferedOutput& output, std::optional<RecordField> valueField)
    : output_(output), valueField_(valueField) {
  // Without several processors no worker is started, and write() then always writes alone.
  if (!severalProcessors()) return;
  try {
    worker_ = std::thread([this] { work(); });
  } catch (const std::exception&) {
    // No thread: the caller writes every row.
  }
}

CsvRowWriter::~CsvRowWriter() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CsvRowWriter::write(std::span<const ScanPoint> points, const char* records) {
  // A run without a worker, or shorter than kSplitFrom, is written wholly by the caller.
  if (!worker_.joinable() || points.size() < kSplitFrom) return writeRows(points, records);
  // The number of pieces rounds up: 2500 points make 3 pieces of 1024, 1024 and 452 rows.
  const std::size_t pieces = (points.size() + kPieceRows - 1) / kPieceRows;
  if (pieceLength_.size() < pieces) {
    // The buffers only ever grow, sized for full pieces of the longest rows, so the worker can
    // write without checks.
    pieceText_.resize(pieces * kPieceRows * kPointRowMaxLength);
    pieceLength_.resize(pieces);
  }
  {
    const std::lock_guard lock(mutex_);
    points_ = points;
    records_ = records;
    front_ = 0;
    back_ = pieces;
    open_ = true;
  }
  changed_.notify_all();
  std::size_t workerFirst = pieces;
  {
    // Whatever leaves this block, the worker is done with the points first.
    struct Close {
      CsvRowWriter& writer;
      std::size_t& workerFirst;
      // Runs even if writeRows throws, so the worker has finished with points_ before write
      // returns.
      ~Close() { workerFirst = writer.closeRun(); }
    } close{*this, workerFirst};
    while (const std::optional<std::size_t> index = takeFront()) {
      writeRows(piece(*index), records);
    }
  }
  // Pieces from back_ on belong to the worker; appending them after the caller's pieces keeps the
  // rows in order.
  for (std::size_t index = workerFirst; index < pieces; ++index) {
    output_.append(std::string_view(pieceText(index), pieceLength_[index]));
  }
}

void CsvRowWriter::writeRows(std::span<const ScanPoint> points, const char* records) {
  for (const ScanPoint& point : points) output_.commit(writeRow(output_.room(), point, records));
}

std::span<const ScanPoint> CsvRowWriter::piece(std::size_t index) const {
  const std::size_t first = index * kPieceRows;
  return points_.subspan(first, std::min(kPieceRows, points_.size() - first));
}

std::optional<std::size_t> CsvRowWriter::takeFront() {
  const std::lock_guard lock(mutex_);
  if (front_ >= back_) return std::nullopt;
  return front_++;
}

std::size_t CsvRowWriter::closeRun() noexcept {
  std::unique_lock lock(mutex_);
  open_ = false;
  // Waits for the worker to finish any piece it is still writing, so every piece from back_ on is
  // complete.
  changed_.wait(lock, [this] { return !workerWriting_; });
  return back_;
}

void CsvRowWriter::work() noexcept {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stop_ || (open_ && back_ > front_); });
    if (stop_) return;
    // Taking from the back leaves the front, which the caller writes straight out, untouched.
    const std::size_t index = --back_;
    workerWriting_ = true;
    // The lock is released while the worker writes, so the caller keeps taking pieces in the
    // meantime.
    lock.unlock();
    char* const begin = pieceText(index);
    char* out = begin;
    for (const ScanPoint& point : piece(index)) out = writeRow(out, point, records_);
    lock.lock();
    pieceLength_[index] = static_cast<std::size_t>(out - begin);
    workerWriting_ = false;
    changed_.notify_all();
  }
}

}  // namespace nelvo::cli
