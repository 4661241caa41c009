#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "chart/line_chart.h"

using nelvo::ChartAxisId;
using nelvo::LineChart;
using nelvo::SeriesStyle;

namespace {

const QColor kGreen(0, 128, 0);

struct Point {
  double x;
  double y;
};

// A chart whose plot area keeps its size whatever the limits (every tick label is "0"), on which
// one unit of the bottom axis is one pixel column and one unit of the left axis (of its natural
// logarithm divided by kLogStep on a logarithmic axis) is one pixel row.
class PixelChart {
 public:
  static constexpr double kLogStep = 0.01;

  explicit PixelChart(bool logarithmic) : logarithmic_(logarithmic) {
    chart_.resize(420, 320);
    chart_.setLeftAxisLogarithmic(logarithmic);
    chart_.setTickLabelHook([](const LineChart::TickLabel&) { return QStringLiteral("0"); });
    series_ = chart_.addSeries(SeriesStyle::Points, kGreen);
    chart_.renderImage();
    area_ = chart_.xAxis->axisRect()->rect();
    setOrigin(0, 0);
  }

  LineChart& chart() { return chart_; }
  int series() const { return series_; }
  QRect area() const { return area_; }

  // The pixel column 0 starts at x = left, the pixel row 0 from the bottom at row unit `bottom`.
  void setOrigin(int left, int bottom) {
    left_ = left;
    bottom_ = bottom;
    chart_.setAxisLimits(ChartAxisId::Bottom, left, left + area_.width());
    chart_.setAxisLimits(ChartAxisId::Left, value(bottom), value(bottom + area_.height()));
  }
  // A point inside the pixel (column, row), counted from the plot's left and bottom in units
  // of the current origin; fraction in (0, 1) places it inside the pixel.
  Point pointAt(int column, int row, double fraction) const {
    return {left_ + column + fraction, value(bottom_ + row + fraction)};
  }

  // The plot as stamping a square per point, in stable x order, for each pixel's first hit.
  QImage reference(std::vector<Point> points) {
    chart_.setSeriesTransparency(series_, 100);
    QImage image = chart_.renderImage().convertToFormat(QImage::Format_ARGB32);
    chart_.setSeriesTransparency(series_, 0);
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.x < b.x; });
    QPainter painter(&image);
    painter.setClipRect(area_);
    std::set<std::pair<int, int>> hit;
    for (const Point& p : points) {
      const int column = static_cast<int>(std::floor(p.x - left_));
      const int row = static_cast<int>(std::floor(rowUnits(p.y) - bottom_));
      if (column < 0 || column >= area_.width() || row < 0 || row >= area_.height()) continue;
      if (!hit.insert({column, row}).second) continue;
      const QPoint centre(area_.left() + column, area_.top() + area_.height() - 1 - row);
      painter.fillRect(QRect(centre - QPoint(4, 4), QSize(9, 9)), Qt::black);
      painter.fillRect(QRect(centre - QPoint(3, 3), QSize(7, 7)), kGreen);
    }
    return image;
  }

  QImage drawn() { return chart_.renderImage().convertToFormat(QImage::Format_ARGB32); }

 private:
  double value(double rowUnits) const {
    return logarithmic_ ? std::exp(rowUnits * kLogStep) : rowUnits;
  }
  double rowUnits(double v) const { return logarithmic_ ? std::log(v) / kLogStep : v; }

  LineChart chart_;
  bool logarithmic_;
  int series_ = 0;
  QRect area_;
  int left_ = 0;
  int bottom_ = 0;
};

// Empty when the images agree, else where they first differ.
QString firstDifference(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) return QStringLiteral("sizes differ");
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      if (actual.pixel(x, y) != expected.pixel(x, y))
        return QStringLiteral("pixel (%1, %2): %3, expected %4")
            .arg(x)
            .arg(y)
            .arg(actual.pixel(x, y), 8, 16)
            .arg(expected.pixel(x, y), 8, 16);
  return {};
}

// Random points over a band of columns and of rows, some rows of the band left free, some points
// beyond the plot on every side.
struct Scatter {
  int points;
  int firstColumn, columns;
  int firstRow, rows;
  int freeRowEvery;  // every n-th row of the band gets no point; 0: none
  int holeEvery;     // every n-th column gets no point in the middle half of the band; 0: none
};

std::vector<Point> scatter(const PixelChart& chart, const Scatter& s, std::mt19937& rng) {
  std::uniform_int_distribution<int> column(s.firstColumn - 3, s.firstColumn + s.columns + 2);
  std::uniform_int_distribution<int> row(s.firstRow - 3, s.firstRow + s.rows + 2);
  std::uniform_real_distribution<double> fraction(0.1, 0.9);
  std::vector<Point> points;
  while (static_cast<int>(points.size()) < s.points) {
    const int r = row(rng);
    const int c = column(rng);
    if (s.freeRowEvery > 0 && r % s.freeRowEvery == 0) continue;
    const bool inMiddleHalf = r >= s.firstRow + s.rows / 4 && r < s.firstRow + 3 * s.rows / 4;
    if (s.holeEvery > 0 && c % s.holeEvery == 0 && inMiddleHalf) continue;
    points.push_back(chart.pointAt(c, r, fraction(rng)));
  }
  return points;
}

}  // namespace

class PointSquaresTest : public QObject {
  Q_OBJECT

 private slots:
  void drawingMatchesStampingSquaresInOrder_data();
  void drawingMatchesStampingSquaresInOrder();
};

void PointSquaresTest::drawingMatchesStampingSquaresInOrder_data() {
  QTest::addColumn<bool>("logarithmic");
  QTest::addColumn<int>("points");
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("freeRowEvery");
  QTest::addColumn<int>("holeEvery");
  // Few points apart; many points per pixel in a narrow band, with free rows; a wide dense field
  // where every column holds several blocks of points; dense columns of many rows, where a
  // column's squares show through the holes of the next one.
  QTest::newRow("sparse") << false << 400 << 380 << 260 << 0 << 0;
  QTest::newRow("dense band with free rows") << false << 30000 << 40 << 120 << 13 << 0;
  QTest::newRow("dense field") << false << 60000 << 120 << 60 << 0 << 0;
  QTest::newRow("dense columns with holes") << false << 150000 << 40 << 200 << 0 << 2;
  QTest::newRow("dense columns, a few with holes") << false << 150000 << 40 << 200 << 0 << 7;
  QTest::newRow("logarithmic, free rows") << true << 20000 << 200 << 200 << 7 << 0;
}

void PointSquaresTest::drawingMatchesStampingSquaresInOrder() {
  QFETCH(bool, logarithmic);
  QFETCH(int, points);
  QFETCH(int, columns);
  QFETCH(int, rows);
  QFETCH(int, freeRowEvery);
  QFETCH(int, holeEvery);
  PixelChart chart(logarithmic);
  std::mt19937 rng(static_cast<unsigned>(points + holeEvery));
  const Scatter band{points, 10, columns, 15, rows, freeRowEvery, holeEvery};
  std::vector<Point> all = scatter(chart, band, rng);
  for (const Point& p : all) chart.chart().addPoint(chart.series(), p.x, p.y);
  auto expectSame = [&](const char* step) {
    const QString difference = firstDifference(chart.drawn(), chart.reference(all));
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(step, difference)));
  };
  expectSame("first draw");
  chart.setOrigin(7, 0);  // scrolled sideways: the same value axis
  expectSame("scrolled sideways");
  chart.setOrigin(7, -5);  // scrolled up
  expectSame("scrolled up");
  chart.setOrigin(3, -5);  // sideways again, some blocks' rows known for this value axis
  expectSame("scrolled back sideways");
  // Added points, some out of x order, complete blocks begun before.
  std::vector<Point> more = scatter(chart, {points / 3 + 100, 0, columns + 20, 0, rows, 0, 0}, rng);
  for (const Point& p : more) chart.chart().addPoint(chart.series(), p.x, p.y);
  all.insert(all.end(), more.begin(), more.end());
  expectSame("points added");
}

QTEST_MAIN(PointSquaresTest)
#include "point_squares_test.moc"
