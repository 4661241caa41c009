/*
 * Checks how a logarithmic left axis picks its lower limit, and how pointsBelow counts the values
 * that fall under a limit. Most tests build a sized LineChart, switch the left axis to log, fill
 * sticks or points series and render. They then read the axis limits, count points below the
 * minimum, or scan the rendered image for stick pixels through lowestRow. The floor choices
 * compared are One and WeakestPoint. Manual limits are also set and then released.
 */
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <cmath>

#include "chart/line_chart.h"

using nelvo::ChartAxisId;
using nelvo::LineChart;
using nelvo::LogAxisFloor;
using nelvo::SeriesStyle;

namespace {

const QColor kRed(255, 0, 0);

// The lowest plot row holding the colour in the column of x, or -1.
int lowestRow(const LineChart& chart, const QImage& image, double x, QColor color) {
  const QRect area = chart.xAxis->axisRect()->rect();
  // The x is mapped to a pixel column and truncated. Scanning runs from the plot's bottom row
  // upward, so the first match is the lowest. The column is clamped to the plot's right edge so an
  // x at the axis maximum still reads a pixel inside the plot.
  const int column = static_cast<int>(chart.xAxis->coordToPixel(x));
  for (int y = area.bottom(); y >= area.top(); --y)
    if (image.pixelColor(std::min(column, area.right()), y) == color) return y;
  return -1;
}

}  // namespace

class LogAxisFloorTest : public QObject {
  Q_OBJECT

 private slots:
  void theDefaultStartsAtOne();
  void theWeakestPointChoiceStartsAtItsPowerOfTen_data();
  void theWeakestPointChoiceStartsAtItsPowerOfTen();
  void sticksRiseFromTheLowerEdge();
  void pointsBelowCountsEachNamedSeries();
};

// With the default floor the axis starts at 1 although the data reach 0.002, and it ends exactly
// at the largest value, 1000. The two values under 1, 0.002 and 0.5, lie below it.
void LogAxisFloorTest::theDefaultStartsAtOne() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(true);
  QCOMPARE(chart.logAxisFloor(), LogAxisFloor::One);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  for (double y : {0.002, 0.5, 10.0, 1000.0}) chart.addPoint(s, y, y);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 1.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 1000.0);
  QCOMPARE(chart.pointsBelow(s, chart.axisMinimum(ChartAxisId::Left)), 2);
}

void LogAxisFloorTest::theWeakestPointChoiceStartsAtItsPowerOfTen_data() {
  QTest::addColumn<QList<double>>("sticks");
  QTest::addColumn<QList<double>>("points");
  QTest::addColumn<double>("lower");
  QTest::addColumn<double>("upper");
  // 0.002 lies in the decade starting at 1e-3, so the axis starts there. The top is the largest
  // value, 1000.
  QTest::newRow("weak sticks") << QList<double>{0.002, 0.5, 10, 1000} << QList<double>{} << 1e-3
                               << 1000.0;
  // The zero has no logarithm and is skipped, so 0.05 sets the floor at 0.01. The zero is then the
  // one point below.
  QTest::newRow("zero ignored") << QList<double>{0, 0.05, 10} << QList<double>{} << 0.01 << 10.0;
  QTest::newRow("exact power") << QList<double>{1e-3, 20} << QList<double>{} << 1e-3 << 20.0;
  // The smallest value, 5, lies in the decade from 1, so the axis starts at 1.
  QTest::newRow("above one") << QList<double>{} << QList<double>{5, 700} << 1.0 << 700.0;
  // A single value gives one decade, from 1e-3 up to 1e-2, rather than an empty range.
  QTest::newRow("one value") << QList<double>{1e-3} << QList<double>{} << 1e-3 << 1e-2;
  // Scaled intensities of 1E-31 .. 1E-18 cm/molecule.
  QTest::newRow("every series counts")
      << QList<double>{1e-6, 1e5} << QList<double>{3e-7} << 1e-7 << 1e5;
  // With no positive value, the range falls back to One's range of 1 to 10.
  QTest::newRow("nothing above zero, as One") << QList<double>{0} << QList<double>{} << 1.0 << 10.0;
}

void LogAxisFloorTest::theWeakestPointChoiceStartsAtItsPowerOfTen() {
  QFETCH(QList<double>, sticks);
  QFETCH(QList<double>, points);
  QFETCH(double, lower);
  QFETCH(double, upper);
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(true);
  chart.setLogAxisFloor(LogAxisFloor::WeakestPoint);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  const int p = chart.addSeries(SeriesStyle::Points, kRed);
  // The points series is fully transparent, yet its values still take part in the axis range.
  chart.setSeriesTransparency(p, 100);
  for (double y : sticks) chart.addPoint(s, 1, y);
  for (double y : points) chart.addPoint(p, 2, y);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), lower);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), upper);
  // Only zeros may lie below the chosen floor, so the points under it across both series equal the
  // number of zero sticks.
  QCOMPARE(chart.pointsBelow(s, lower) + chart.pointsBelow(p, lower), sticks.count(0.0));
}

// With floor One, the stick at x 1 (0.002) lies under the axis and leaves no red in its column,
// while the 1000 stick reaches the bottom row. With WeakestPoint, both start at the lower edge.
void LogAxisFloorTest::sticksRiseFromTheLowerEdge() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(true);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  chart.addPoint(s, 1, 0.002);
  chart.addPoint(s, 2, 1000);
  QImage image = chart.renderImage();
  const int bottom = chart.xAxis->axisRect()->rect().bottom();
  QCOMPARE(lowestRow(chart, image, 1, kRed), -1);  // below the axis at 1
  QCOMPARE(lowestRow(chart, image, 2, kRed), bottom);

  chart.setLogAxisFloor(LogAxisFloor::WeakestPoint);
  image = chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 1e-3);
  QCOMPARE(lowestRow(chart, image, 1, kRed), bottom);
  QCOMPARE(lowestRow(chart, image, 2, kRed), bottom);

  // A zoomed (manual) minimum stays.
  chart.setAxisLimits(ChartAxisId::Left, 0.1, 100);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 0.1);
  // Going back to One and making both ends automatic again restores the minimum of 1.
  chart.setLogAxisFloor(LogAxisFloor::One);
  chart.setAxisAutomatic(ChartAxisId::Left, true, true);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 1.0);
}

// No size or render is needed: pointsBelow works on the series data, counting values strictly
// below the limit in the named series only.
void LogAxisFloorTest::pointsBelowCountsEachNamedSeries() {
  LineChart chart;
  const int a = chart.addSeries(SeriesStyle::Sticks, kRed);
  const int b = chart.addSeries(SeriesStyle::Sticks, kRed);
  for (int i = 0; i < 1000; ++i) chart.addPoint(a, i, i % 10);  // 0 .. 9, a hundred each
  chart.addPoint(b, 1, 5);
  // Values 0, 1 and 2 lie below 3, which makes three hundred points.
  QCOMPARE(chart.pointsBelow(a, 3), 300);
  QCOMPARE(chart.pointsBelow(a, 3), 300);  // kept
  // The count is strictly below, so the hundred zeros don't count at a limit of 0.
  QCOMPARE(chart.pointsBelow(a, 0), 0);
  QCOMPARE(chart.pointsBelow(a, 100), 1000);
  // A NaN limit counts nothing.
  QCOMPARE(chart.pointsBelow(a, std::nan("")), 0);
  QCOMPARE(chart.pointsBelow(b, 3), 0);
  // Series 9 was never added and gives 0.
  QCOMPARE(chart.pointsBelow(9, 3), 0);
  chart.addPoint(a, 1000, 1);  // an append is seen
  QCOMPARE(chart.pointsBelow(a, 3), 301);
  // Clearing the series leaves nothing to count.
  chart.clearSeries(a);
  QCOMPARE(chart.pointsBelow(a, 3), 0);
}

// Creates the application and runs each private slot as a test.
QTEST_MAIN(LogAxisFloorTest)
#include "log_axis_floor_test.moc"
