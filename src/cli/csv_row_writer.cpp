#include "csv_row_writer.h"

#include <string_view>

#include "csv_rows.h"
#include "linelist/processors.h"

namespace nelvo::cli {

namespace {

// Runs shorter than this are written by the caller alone: handing half over
// would cost more than it saves.
constexpr std::size_t kSplitFrom = 1024;

}  // namespace

CsvRowWriter::CsvRowWriter(BufferedOutput& output, std::optional<RecordField> valueField)
    : output_(output), valueField_(valueField) {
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
  if (!worker_.joinable() || points.size() < kSplitFrom) return writeRows(points, records);
  const std::size_t half = points.size() / 2;
  const std::span<const ScanPoint> second = points.subspan(half);
  if (halfText_.size() < second.size() * kPointRowMaxLength) {
    halfText_.resize(second.size() * kPointRowMaxLength);
  }
  {
    const std::lock_guard lock(mutex_);
    halfPoints_ = second;
    halfRecords_ = records;
    half_ = Half::Posted;
  }
  changed_.notify_all();
  // Whatever leaves this call, the worker is done with the points first.
  struct Settle {
    CsvRowWriter& writer;
    ~Settle() { writer.settle(); }
  } settle{*this};

  writeRows(points.first(half), records);
  std::unique_lock lock(mutex_);
  if (half_ == Half::Posted) {
    half_ = Half::None;
    lock.unlock();
    return writeRows(second, records);
  }
  changed_.wait(lock, [this] { return half_ == Half::Done; });
  half_ = Half::None;
  lock.unlock();
  output_.append(std::string_view(halfText_.data(), halfLength_));
}

void CsvRowWriter::writeRows(std::span<const ScanPoint> points, const char* records) {
  for (const ScanPoint& point : points) output_.commit(writeRow(output_.room(), point, records));
}

void CsvRowWriter::work() noexcept {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stop_ || half_ == Half::Posted; });
    if (stop_) return;
    half_ = Half::Taken;
    const std::span<const ScanPoint> points = halfPoints_;
    const char* const records = halfRecords_;
    lock.unlock();
    char* const begin = halfText_.data();
    char* out = begin;
    for (const ScanPoint& point : points) out = writeRow(out, point, records);
    lock.lock();
    halfLength_ = static_cast<std::size_t>(out - begin);
    half_ = Half::Done;
    changed_.notify_all();
  }
}

void CsvRowWriter::settle() noexcept {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return half_ != Half::Taken; });
  half_ = Half::None;
}

}  // namespace nelvo::cli
