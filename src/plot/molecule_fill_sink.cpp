/*
 * Sorts a scan's points into one SeriesFill per molecule, counting every delivered point and those
 * below a threshold. Points arrive one by one through addPoint and addPoints, or in two steps.
 * prepareRun, on a scan thread, packs a run into a byte buffer: a PreparedFill header of counts,
 * then the drawable ChartPoints grouped by molecule. addPreparedRun reads that header and hands
 * each molecule's stretch to its fill. Both steps rely on the same layout.
 */
#include "plot/molecule_fill_sink.h"

#include <cstring>
#include <new>

namespace nelvo {
namespace {

// The start of a prepared run; the run's drawable points follow it, those of
// molecule 1 first, then those of 2, 3 and on, each in the run's order.
struct PreparedFill {
  std::array<std::int64_t, kMaxMoleculeNumber> drawable{};
  std::array<std::int64_t, kMaxMoleculeNumber> undrawable{};
  std::int64_t below = 0;
};
// Because the header's size is a multiple of ChartPoint's alignment, the points written directly
// after it keep that alignment relative to the buffer's start.
static_assert(sizeof(PreparedFill) % alignof(ChartPoint) == 0);

std::size_t moleculeIndex(const ScanPoint& point) {
  return static_cast<std::size_t>(point.molecule - 1);
}

}  // namespace

void MoleculeFillSink::addPoint(int molecule, double x, double y) {
  fills_[static_cast<std::size_t>(molecule - 1)].add(x, y);
  ++delivered_;
  // The bool adds 1 only when y is below the threshold, and a NaN y never counts.
  below_ += y < countBelow_;
}

void MoleculeFillSink::addPoints(std::span<const ScanPoint> points) {
  // The qualified call skips virtual dispatch, so a subclass's override of addPoint is not run for
  // each point.
  for (const ScanPoint& point : points)
    MoleculeFillSink::addPoint(point.molecule, point.x, point.y);
}

bool MoleculeFillSink::prepareRun(std::span<const ScanPoint> points, const char*,
                                  PreparedRun& prepared) const {
  PreparedFill fill;
  for (const ScanPoint& point : points) {
    const bool drawable = isDrawablePoint(point.x, point.y);
    ++(drawable ? fill.drawable : fill.undrawable)[moleculeIndex(point)];
    fill.below += point.y < countBelow_;
  }
  // Example: with 3 drawable points of molecule 1 and 2 of molecule 2, stored is 5, so bytes is
  // the header plus 5 ChartPoints. next[0] starts after the header, and next[1] starts 3 points
  // later.
  std::int64_t stored = 0;
  for (const std::int64_t count : fill.drawable) stored += count;
  const std::size_t bytes = sizeof fill + static_cast<std::size_t>(stored) * sizeof(ChartPoint);
  char* const room = prepared.room(bytes);
  std::memcpy(room, &fill, sizeof fill);
  std::array<char*, kMaxMoleculeNumber> next{};
  char* at = room + sizeof fill;
  for (std::size_t m = 0; m < next.size(); ++m) {
    next[m] = at;
    at += static_cast<std::size_t>(fill.drawable[m]) * sizeof(ChartPoint);
  }
  for (const ScanPoint& point : points) {
    // This applies the same test as the counting pass, so every point lands inside the stretch
    // counted for it.
    if (!isDrawablePoint(point.x, point.y)) continue;
    char*& out = next[moleculeIndex(point)];
    new (out) ChartPoint{point.x, point.y};
    out += sizeof(ChartPoint);
  }
  prepared.setLength(bytes);
  return true;
}

void MoleculeFillSink::addPreparedRun(std::span<const ScanPoint> points, const char*,
                                      std::string_view prepared) {
  PreparedFill fill;
  // Copying the header out of the buffer avoids reading it in place at whatever alignment the
  // string data has.
  std::memcpy(&fill, prepared.data(), sizeof fill);
  const auto* stored =
      std::launder(reinterpret_cast<const ChartPoint*>(prepared.data() + sizeof fill));
  for (std::size_t m = 0; m < fills_.size(); ++m) {
    const std::size_t count = static_cast<std::size_t>(fill.drawable[m]);
    fills_[m].addDrawable({stored, count}, fill.undrawable[m]);
    stored += count;
  }
  // Every point is counted as delivered, undrawable ones included, as addPoint does.
  delivered_ += static_cast<std::int64_t>(points.size());
  below_ += fill.below;
}

}  // namespace nelvo
