#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/axis_pixels.h"
#include "chart/point_store.h"

namespace nelvo {

// Ranks the pixels of a plot area by the first point of a series that hits them, for stamping a
// square of (2 * kMargin + 1) pixels on a side per point, in order, where a pixel hit again keeps
// the square of its first hit.
//
// The cost depends on the pixels rather than the points: points come in ascending x, so the
// points of a pixel column are one index range, found by a search; the rows each complete block
// of 256 points hits are kept for the value axis's mapping, so a column's rows come from its
// blocks, and of the partial blocks at its ends only the points whose value range (from the
// store's pyramid) spans a row not yet hit are read. A column's points are read only until its
// rows found show all its squares can show: where the next column's squares cover its own, that
// each row has a hit within kMargin rows, which a dense column settles within a few hundred
// points. The order of the first hits inside a column is looked up only where a square can show
// it: in the rows that the next column leaves free over a whole square's height. Redrawing after
// a change of the key axis alone thus costs O(pixels + at most 256 points per column); after a
// change of the value axis, the size or the points, the blocks in view are read once more, as far
// as needed. On a key axis that is not linear every point in range is read, and on a value axis
// that is not linear every point of a column.
class PointPixelRanks {
 public:
  static constexpr int kMargin = 4;

  // Fills ranks with one cell per pixel of a plot of keys.pixels() x values.pixels(), with kMargin
  // cells of 0 on every side, row by row from the top: the pixel (x, y), y counting image rows
  // downwards, is cell (y + kMargin) * rankWidth + x + kMargin, where rankWidth is
  // keys.pixels() + 2 * kMargin. A pixel is 0 unless a point of the store inside the key axis's
  // range and on the value axis hits it. The values stand for the order of first hits as far as
  // squares can show it: for every window of (2 * kMargin + 1)^2 cells, whether it holds a cell
  // above 0 and whether its maximum is also the maximum of its inner (2 * kMargin - 1)^2 cells is
  // the same as with the ranks 1, 2, 3, ... of the pixels in the order of their first hits, and 0
  // for the pixels not hit. (A pixel hit may thus be 0 where no window tells.)
  // The store must be prepared. Returns false when no pixel is hit.
  bool rank(const PointStore& store, const AxisPixels& keys, const AxisPixels& values,
            std::vector<std::uint32_t>& ranks);

 private:
  // The points [begin, end) of one pixel column, the rows their values reach, and whether every
  // row they hit is known.
  struct ColumnPoints {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    int firstRow = 1;
    int lastRow = 0;
    bool allRowsFound = false;
  };

  template <typename KeyScale, typename ValueScale>
  bool rankByColumns(const PointStore& store, std::int64_t begin, std::int64_t end, KeyScale keys,
                     ValueScale values, int width, int height, std::vector<std::uint32_t>& ranks);
  template <typename KeyScale, typename ValueScale>
  bool rankEachPoint(const PointStore& store, std::int64_t begin, std::int64_t end, KeyScale keys,
                     ValueScale values, int width, int height, std::vector<std::uint32_t>& ranks);
  // Adds rows hit by the points of one pixel column to rows: on a monotonic value scale until
  // enoughRowsFound, else all of them (column.allRowsFound).
  template <typename ValueScale>
  void addRowsHit(const PointStore& store, ColumnPoints& column, ValueScale values, int height,
                  const std::uint64_t* exactRows, std::uint64_t* rows);
  // Whether the rows found of a column whose values reach rows first..last (none if first > last)
  // show all that its squares can: every row within kMargin of a row the column hits has a found
  // row within kMargin, and every row of exactRows (if given) that the column may hit is found.
  bool enoughRowsFound(const std::uint64_t* rows, int first, int last, int height,
                       const std::uint64_t* exactRows);
  // The rows where a column's squares are not covered by those of the next column, whose rows
  // hit are nextRows: those within kMargin of a row with no hit of the next column within kMargin.
  void exposedRows(const std::uint64_t* nextRows, int height, std::uint64_t* exposed);
  void followStore(const PointStore& store, const AxisPixels& values);

  // The rows hit by each complete block of points, words_ words per block, for blockMapping_; a
  // block's rows are known when its epoch is epoch_.
  std::optional<AxisPixels> blockMapping_;
  std::uint64_t blockGeneration_ = 0;
  std::size_t words_ = 0;
  std::uint32_t epoch_ = 0;
  std::vector<std::uint64_t> blockRows_;
  std::vector<std::uint32_t> blockEpoch_;
  // Scratch of one ranking.
  std::vector<ColumnPoints> columns_;
  std::vector<std::uint64_t> columnRows_;    // words_ words per column, one empty column beyond
  std::vector<std::uint32_t> order_;         // first-hit order of the rows of one column
  std::vector<std::uint64_t> decisiveRows_;  // words_ words per column: hits whose order counts
  std::vector<std::uint64_t> widened_;       // words_ words
};

}  // namespace nelvo
