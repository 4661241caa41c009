#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "linelist/scan_pipeline.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::Line;
using testing::TempDir;

struct Cancelled : std::runtime_error {
  Cancelled() : std::runtime_error("cancelled") {}
};

// Records the progress it is told and, when asked, cancels after a number of blocks.
class ProgressSink : public PointSink {
 public:
  explicit ProgressSink(int cancelAfterBlocks = -1) : cancelAfter_(cancelAfterBlocks) {}
  void addPoint(int, double x, double) override { xs.push_back(x); }
  void recordsPassed(std::int64_t passed, std::int64_t records) override {
    progress.push_back(passed);
    total = records;
    if (static_cast<int>(progress.size()) == cancelAfter_) throw Cancelled();
  }
  std::vector<double> xs;
  std::vector<std::int64_t> progress;
  std::int64_t total = 0;

 private:
  int cancelAfter_;
};

// 40 H2O lines at 1..40 cm-1.
std::string fortyLines() {
  std::vector<Line> lines;
  for (int i = 1; i <= 40; ++i) lines.push_back({.wavenumber = std::to_string(i)});
  return testing::records(lines);
}

ScanRequest everything() {
  return {0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1.0};
}

TEST(ScanProgress, EveryBlockPassedIsReportedInOrderUpToTheRecordCount) {
  TempDir dir;
  const std::string path = dir.write("lines.reduced", fortyLines());
  for (std::int64_t block : {1, 3, 7, 40, 64}) {
    ProgressSink sink;
    EXPECT_EQ(scanLinesInBlocks(path, everything(), sink, block), 40);
    ASSERT_FALSE(sink.progress.empty());
    EXPECT_TRUE(std::is_sorted(sink.progress.begin(), sink.progress.end()));
    EXPECT_EQ(sink.progress.back(), 40) << block;
    EXPECT_EQ(sink.total, 40);
  }
}

TEST(ScanProgress, AThrowFromTheProgressEndsTheScanKeepingWhatWasDelivered) {
  TempDir dir;
  const std::string path = dir.write("lines.reduced", fortyLines());
  ProgressSink sink(2);
  EXPECT_THROW(scanLinesInBlocks(path, everything(), sink, 4), Cancelled);
  ASSERT_EQ(sink.xs.size(), 8u);  // two blocks of four, in file order
  EXPECT_EQ(sink.xs.front(), 1.0);
  EXPECT_EQ(sink.xs.back(), 8.0);
}

}  // namespace
}  // namespace nelvo
