// A line list that another process truncates or extends while it is scanned:
// the scan never crashes; it ends at the last whole record it could read, with
// the short-read error, or at the length it found when it started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "linelist/errors.h"
#include "linelist/line_scan.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::TempDir;

// Runs an action on the file at the first point delivered, then keeps count.
class ChangingSink : public PointSink {
 public:
  explicit ChangingSink(std::function<void()> change) : change_(std::move(change)) {}
  void addPoint(int, double x, double) override {
    if (change_) std::exchange(change_, nullptr)();
    EXPECT_GT(x, lastX);
    lastX = x;
    ++points;
  }
  std::int64_t points = 0;
  double lastX = 0.0;

 private:
  std::function<void()> change_;
};

std::string manyLines(int count) {
  std::vector<testing::Line> lines(count);
  for (int i = 0; i < count; ++i) lines[i].wavenumber = std::to_string(1000 + i);
  return testing::records(lines);
}

constexpr int kLines = 200000;
const ScanRequest kEverything{0.0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1.0};

TEST(ScanOfAChangingFile, TruncationEndsWithTheShortReadError) {
  TempDir dir;
  const std::string path = dir.write("a.reduced", manyLines(kLines));
  ChangingSink sink([&] { std::filesystem::resize_file(path, (kLines / 2) * 46 + 10); });
  try {
    scanLines(path, kEverything, sink);
    FAIL() << "the truncation went unnoticed";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "Read beyond end of file");
  }
  EXPECT_GE(sink.points, 1);
  EXPECT_LE(sink.points, kLines / 2);
}

TEST(ScanOfAChangingFile, AppendedLinesAreNotRead) {
  TempDir dir;
  const std::string path = dir.write("a.reduced", manyLines(kLines));
  ChangingSink sink([&] {
    std::ofstream(path, std::ios::binary | std::ios::app) << manyLines(10);  // out of order
  });
  EXPECT_EQ(scanLines(path, kEverything, sink), kLines);
}

}  // namespace
}  // namespace nelvo
