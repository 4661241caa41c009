// The plot's sink gives the same fills and counts whether a run comes point by
// point or sorted out by molecule ahead of its turn.
#include "plot/molecule_fill_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace nelvo {
namespace {

using Fills = MoleculeFills;

std::vector<ChartPoint> pointsOf(const SeriesFill& fill) {
  std::vector<ChartPoint> points;
  for (std::int64_t i = 0; i < fill.points().size(); ++i) points.push_back(fill.points().at(i));
  return points;
}

void expectSameFills(const Fills& actual, const Fills& expected) {
  for (std::size_t m = 0; m < actual.size(); ++m) {
    SCOPED_TRACE(m);
    const std::vector<ChartPoint> got = pointsOf(actual[m]);
    const std::vector<ChartPoint> want = pointsOf(expected[m]);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, want[i].x) << i;
      EXPECT_EQ(got[i].y, want[i].y) << i;
    }
    EXPECT_EQ(actual[m].undrawableCount(), expected[m].undrawableCount());
    EXPECT_EQ(actual[m].points().isSorted(), expected[m].points().isSorted());
    EXPECT_EQ(actual[m].points().minX(), expected[m].points().minX());
    EXPECT_EQ(actual[m].points().maxX(), expected[m].points().maxX());
    EXPECT_EQ(actual[m].points().minY(), expected[m].points().minY());
    EXPECT_EQ(actual[m].points().maxY(), expected[m].points().maxY());
  }
}

// Runs of random lines of the three molecules, some out of x order, some
// values too large to draw or not numbers, some below the threshold; one run
// fills more than a chunk of a store, one is empty.
std::vector<std::vector<ScanPoint>> randomRuns() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> molecule(1, kMaxMoleculeNumber);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::vector<ScanPoint>> runs;
  double x = 500;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1000},
                                 std::size_t{3 * PointStore::kChunkSize + 17}, std::size_t{5}}) {
    std::vector<ScanPoint>& run = runs.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
      x += unit(rng) < 0.001 ? -1.0 : 0.001;
      const double draw = unit(rng);
      const double y = draw < 0.01   ? 1e300
                       : draw < 0.02 ? std::numeric_limits<double>::quiet_NaN()
                                     : std::pow(10.0, -30 + 10 * unit(rng));
      run.push_back({x, y, molecule(rng), static_cast<std::uint32_t>(i)});
    }
  }
  return runs;
}

TEST(MoleculeFillSink, PreparedRunsFillAsPointsDeliveredOneByOne) {
  const double threshold = 1e-25;
  Fills direct;
  Fills prepared;
  MoleculeFillSink one(direct, threshold);
  MoleculeFillSink ahead(prepared, threshold);
  PreparedRun bytes;
  for (const std::vector<ScanPoint>& run : randomRuns()) {
    for (const ScanPoint& point : run) one.addPoint(point.molecule, point.x, point.y);
    ASSERT_TRUE(ahead.prepareRun(run, nullptr, bytes));
    ahead.addPreparedRun(run, nullptr, bytes.bytes());
  }
  expectSameFills(prepared, direct);
  EXPECT_EQ(ahead.delivered(), one.delivered());
  EXPECT_EQ(ahead.below(), one.below());
  EXPECT_GT(one.below(), 0);
  EXPECT_LT(one.below(), one.delivered());
}

}  // namespace
}  // namespace nelvo
