#include "chart/point_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "chart/series_fill.h"

namespace nelvo {
namespace {

ValueExtrema bruteForce(const std::vector<double>& ys, std::int64_t begin, std::int64_t end) {
  ValueExtrema e;
  for (std::int64_t i = std::max<std::int64_t>(begin, 0);
       i < std::min<std::int64_t>(end, static_cast<std::int64_t>(ys.size())); ++i)
    e.include(ys[static_cast<std::size_t>(i)]);
  return e;
}

void expectQueriesMatch(const PointStore& store, const std::vector<double>& ys, std::mt19937& rng,
                        int queries) {
  const std::int64_t n = static_cast<std::int64_t>(ys.size());
  std::uniform_int_distribution<std::int64_t> index(-2, n + 2);
  std::uniform_int_distribution<std::int64_t> shortLength(0, 40);
  for (int q = 0; q < queries; ++q) {
    std::int64_t a = index(rng);
    // Half the ranges short, to hit unaligned block ends; the rest anywhere.
    std::int64_t b = q % 2 ? a + shortLength(rng) : index(rng);
    if (a > b) std::swap(a, b);
    const ValueExtrema expected = bruteForce(ys, a, b);
    const ValueExtrema actual = store.yExtrema(a, b);
    ASSERT_EQ(actual.empty(), expected.empty()) << "n=" << n << " [" << a << ", " << b << ")";
    if (expected.empty()) continue;
    ASSERT_EQ(actual.minimum, expected.minimum) << "n=" << n << " [" << a << ", " << b << ")";
    ASSERT_EQ(actual.maximum, expected.maximum) << "n=" << n << " [" << a << ", " << b << ")";
  }
}

TEST(RangeExtremaPyramid, MatchesBruteForceOnRandomData) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  for (std::int64_t n : {0, 1, 15, 16, 17, 255, 256, 257, 4097, 70000, 200003}) {
    PointStore store;
    std::vector<double> ys;
    for (std::int64_t i = 0; i < n; ++i) {
      ys.push_back(value(rng));
      store.append(static_cast<double>(i), ys.back());
    }
    store.prepare();
    expectQueriesMatch(store, ys, rng, 2000);
  }
}

TEST(RangeExtremaPyramid, FollowsPointsAppendedAfterAQuery) {
  // Appends that end inside a block must recompute that block, at every level.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> value(0, 1);
  PointStore store;
  std::vector<double> ys;
  for (std::int64_t total : {5, 16, 33, 250, 4100, 4101, 66000, 70001}) {
    while (static_cast<std::int64_t>(ys.size()) < total) {
      // Rising values make every new point the maximum of all the blocks above it.
      ys.push_back(static_cast<double>(ys.size()) + value(rng));
      store.append(static_cast<double>(ys.size()), ys.back());
    }
    store.prepare();
    expectQueriesMatch(store, ys, rng, 500);
    ASSERT_EQ(store.yExtrema(0, total).maximum, ys.back());
  }
  store.clear();
  ys.assign({3.0, -4.0});
  store.append(0, 3.0);
  store.append(1, -4.0);
  store.prepare();
  expectQueriesMatch(store, ys, rng, 50);
}

TEST(PointStore, SortsPointsThatCameOutOfOrderStably) {
  PointStore store;
  const std::vector<ChartPoint> input = {{3, 1}, {1, 2}, {3, 3}, {2, 4}, {1, 5}};
  for (const ChartPoint& p : input) store.append(p.x, p.y);
  EXPECT_FALSE(store.isSorted());
  store.prepare();
  const std::vector<ChartPoint> expected = {{1, 2}, {1, 5}, {2, 4}, {3, 1}, {3, 3}};
  ASSERT_EQ(store.size(), 5);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(store.at(static_cast<std::int64_t>(i)).x, expected[i].x) << i;
    EXPECT_EQ(store.at(static_cast<std::int64_t>(i)).y, expected[i].y) << i;
  }
  // The pyramid follows the new order.
  EXPECT_EQ(store.yExtrema(0, 2).maximum, 5);
  EXPECT_EQ(store.yExtrema(3, 5).minimum, 1);

  // Below the largest x, though above the last one appended before the sort.
  store.append(2.5, 6);
  EXPECT_FALSE(store.isSorted());
  store.prepare();
  EXPECT_EQ(store.at(3).x, 2.5);
  EXPECT_EQ(store.yExtrema(3, 4).maximum, 6);
}

TEST(PointStore, SortsAcrossChunks) {
  PointStore store;
  const std::int64_t n = PointStore::kChunkSize * 2 + 100;
  for (std::int64_t i = 0; i < n; ++i) store.append(static_cast<double>((i * 7919) % n), 1);
  store.prepare();
  for (std::int64_t i = 0; i < n; ++i) ASSERT_EQ(store.at(i).x, static_cast<double>(i));
}

TEST(PointStore, SearchesAndExtrema) {
  PointStore store;
  for (double x : {1.0, 2.0, 2.0, 2.0, 5.0}) store.append(x, x * 10);
  store.prepare();
  EXPECT_EQ(store.lowerBound(2.0), 1);
  EXPECT_EQ(store.upperBound(2.0), 4);
  EXPECT_EQ(store.lowerBound(0.0), 0);
  EXPECT_EQ(store.lowerBound(6.0), 5);
  EXPECT_EQ(store.minX(), 1.0);
  EXPECT_EQ(store.maxX(), 5.0);
  EXPECT_EQ(store.minY(), 10.0);
  EXPECT_EQ(store.maxY(), 50.0);
}

// Walking a range run by run visits every point of it once, in order, and no run crosses a chunk.
TEST(PointStore, ContiguousRunsCoverARangeInOrder) {
  PointStore store;
  const std::int64_t k = PointStore::kChunkSize;
  const std::int64_t n = 2 * k + 100;
  for (std::int64_t i = 0; i < n; ++i) store.append(static_cast<double>(i), 0);
  struct Case {
    std::int64_t begin, end, expectedBegin, expectedEnd;
    int runs;
  };
  const Case cases[] = {
      {0, n, 0, n, 3},                  // whole store: three chunks
      {5, 9, 5, 9, 1},                  // inside one chunk
      {k - 1, k + 1, k - 1, k + 1, 2},  // across one chunk boundary
      {k, 2 * k, k, 2 * k, 1},          // exactly one chunk
      {3, 3, 3, 3, 0},                  // empty
      {9, 5, 9, 9, 0},                  // reversed: empty
      {-10, 4, 0, 4, 1},                // cut to the store
      {n - 2, n + 50, n - 2, n, 1},
  };
  for (const Case& c : cases) {
    std::int64_t next = c.expectedBegin;
    int runs = 0;
    for (std::int64_t i = c.begin; i < c.end;) {
      const std::span<const ChartPoint> run = store.contiguous(i, c.end);
      if (run.empty()) break;
      ++runs;
      for (const ChartPoint& p : run) ASSERT_EQ(p.x, static_cast<double>(next++)) << c.begin;
      i = std::max(i, std::int64_t{0}) + static_cast<std::int64_t>(run.size());
    }
    EXPECT_EQ(next, c.expectedEnd) << c.begin << ".." << c.end;
    EXPECT_EQ(runs, c.runs) << c.begin << ".." << c.end;
  }
}

TEST(PointStore, IgnoresNonFinitePoints) {
  PointStore store;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  store.append(nan, 1);
  store.append(1, nan);
  store.append(inf, 1);
  store.append(1, -inf);
  store.append(2, 3);
  EXPECT_EQ(store.size(), 1);
  EXPECT_EQ(store.maxY(), 3);
}

TEST(PointStore, AppendingRunsGivesWhatAppendingPointsGives) {
  // Runs of every size, across chunks and the pyramid's pieces, with queries between them; one
  // run goes back in x, which the next prepare() sorts.
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> value(-1e3, 1e3);
  PointStore byPoint;
  PointStore byRun;
  std::vector<double> ys;
  double x = 0;
  const std::size_t sizes[] = {0, 1, 31, 33, 5000, 140000, 7, 300000, 64};
  for (std::size_t r = 0; r < std::size(sizes); ++r) {
    std::vector<ChartPoint> run;
    for (std::size_t i = 0; i < sizes[r]; ++i) {
      x += r == 6 ? -1.0 : 1.0;
      run.push_back({x, value(rng)});
      byPoint.append(run.back().x, run.back().y);
    }
    byRun.append(run);
    ASSERT_EQ(byRun.size(), byPoint.size());
    EXPECT_EQ(byRun.isSorted(), byPoint.isSorted());
    EXPECT_EQ(byRun.minX(), byPoint.minX());
    EXPECT_EQ(byRun.maxX(), byPoint.maxX());
    EXPECT_EQ(byRun.minY(), byPoint.minY());
    EXPECT_EQ(byRun.maxY(), byPoint.maxY());
    byPoint.prepare();
    byRun.prepare();
    ys.clear();
    for (std::int64_t i = 0; i < byRun.size(); ++i) {
      ASSERT_EQ(byRun.at(i).x, byPoint.at(i).x) << i;
      ASSERT_EQ(byRun.at(i).y, byPoint.at(i).y) << i;
      ys.push_back(byRun.at(i).y);
    }
    expectQueriesMatch(byRun, ys, rng, 300);
  }
}

TEST(PointStore, StaysWithinEighteenBytesPerPoint) {
  PointStore store;
  const std::int64_t n = 3'000'000;
  for (std::int64_t i = 0; i < n; ++i) store.append(static_cast<double>(i), 1.0);
  store.prepare();
  EXPECT_LE(store.memoryBytes(), 18 * n);
  store.clear();
  EXPECT_EQ(store.memoryBytes(), 0);
}

TEST(PointStore, SwapExchangesPointsExtremaAndPyramids) {
  PointStore a;
  PointStore b;
  for (double x : {3.0, 1.0, 2.0}) a.append(x, x * 10);  // out of order
  b.append(7, -1);
  b.prepare();
  const std::uint64_t generationA = a.generation();
  const std::uint64_t generationB = b.generation();
  a.swap(b);
  ASSERT_EQ(a.size(), 1);
  EXPECT_EQ(a.at(0).y, -1);
  EXPECT_EQ(a.yExtrema(0, 1).minimum, -1);
  EXPECT_EQ(a.generation(), generationB);
  ASSERT_EQ(b.size(), 3);
  EXPECT_FALSE(b.isSorted());
  EXPECT_EQ(b.generation(), generationA);
  EXPECT_EQ(b.minX(), 1);
  EXPECT_EQ(b.maxY(), 30);
  b.prepare();
  EXPECT_EQ(b.at(0).x, 1);
  EXPECT_EQ(b.yExtrema(1, 3).maximum, 30);
  // Stores never share a generation, so what was drawn from one is not taken for the other's.
  EXPECT_NE(PointStore().generation(), PointStore().generation());
}

// Fills a store with points whose y tells their index and the round, preparing it between
// batches; false if a point read back differs.
bool fillsAndKeeps(PointStore& store, const std::vector<std::int64_t>& batchEnds, double round) {
  std::int64_t n = 0;
  for (std::int64_t end : batchEnds) {
    for (; n < end; ++n) store.append(static_cast<double>(n), round * 1e9 + static_cast<double>(n));
    store.prepare();  // hands back the unwritten pages of the last chunk
  }
  for (std::int64_t i = 0; i < n; ++i)
    if (store.at(i).y != round * 1e9 + static_cast<double>(i)) return false;
  return store.size() == n;
}

// Prepared stores take more points, and cleared ones are filled again from reused chunks, on
// several threads at once, without losing a point.
TEST(PointStore, KeepsPointsAcrossPreparesClearsAndThreads) {
  const std::int64_t k = PointStore::kChunkSize;
  // Batches ending inside a page, on a page's end, inside a later chunk, on a chunk's end.
  const std::vector<std::int64_t> batchEnds = {1, 255, 256, 1000, k + 3, 2 * k, 2 * k + 77};
  auto work = [&](int thread, bool& ok) {
    PointStore store;
    for (int round = 0; round < 4 && ok; ++round) {
      ok = fillsAndKeeps(store, batchEnds, thread * 10 + round);
      store.clear();
    }
  };
  bool ok[2] = {true, true};
  std::thread other(work, 1, std::ref(ok[1]));
  work(0, ok[0]);
  other.join();
  EXPECT_TRUE(ok[0]);
  EXPECT_TRUE(ok[1]);
}

TEST(SeriesFill, StoresDrawablePointsAndCountsTheOthers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, y;
    bool stored;
  };
  const Case cases[] = {
      {1, 2, true},          {-9.99e248, 9.99e248, true},
      {1e249, 0, false},     {0, -1e249, false},
      {nan, 1, false},       {1, nan, false},
      {inf, 1, false},       {1, -inf, false},
      {-1.79e308, 0, false}, {0, 0, true},
  };
  for (const Case& c : cases) {
    SeriesFill fill;
    fill.add(c.x, c.y);
    EXPECT_EQ(fill.points().size(), c.stored ? 1 : 0) << c.x << ", " << c.y;
    EXPECT_EQ(fill.undrawableCount(), c.stored ? 0 : 1) << c.x << ", " << c.y;
    EXPECT_EQ(isDrawablePoint(c.x, c.y), c.stored);
  }
  SeriesFill fill;
  fill.add(2, 1);
  fill.add(1, 1);
  fill.add(nan, 1);
  fill.prepare();
  EXPECT_TRUE(fill.points().isSorted());
  EXPECT_EQ(fill.points().at(0).x, 1);
  fill.clear();
  EXPECT_EQ(fill.points().size(), 0);
  EXPECT_EQ(fill.undrawableCount(), 0);
}

}  // namespace
}  // namespace nelvo
