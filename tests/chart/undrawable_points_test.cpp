/*
 * Checks how LineChart treats points and limits it cannot draw. Non-finite values and magnitudes
 * of 1e249 or more are left out of a series, counted per series and in total by
 * undrawablePointCount, and kept out of the automatic axis ranges. Explicit limits are cut to plus
 * or minus 1e249, and automatic ranges with a limit ratio beyond the doubles or a very narrow span
 * are widened. columnHolds looks in the rendered image for a colour near an x value.
 */
#include <QImage>
#include <QTest>
#include <cmath>
#include <limits>

#include "chart/line_chart.h"

using nelvo::ChartAxisId;
using nelvo::LineChart;
using nelvo::SeriesStyle;

namespace {

const QColor kRed(255, 0, 0);
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest finite double, used as requested bottom-axis limits below.
constexpr double kMax = std::numeric_limits<double>::max();

// Maps x to a pixel column through the bottom axis, rounds it, and scans that column and one on
// each side, clamped to the plot area, over every row; true at the first pixel of exactly the
// given colour, so a mark one column off the rounded position still counts.
bool columnHolds(const LineChart& chart, const QImage& image, double x, QColor color) {
  const QRect area = chart.xAxis->axisRect()->rect();
  const int column = static_cast<int>(std::lround(chart.xAxis->coordToPixel(x)));
  for (int c = std::max(area.left(), column - 1); c <= std::min(area.right(), column + 1); ++c)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (image.pixelColor(c, y) == color) return true;
  return false;
}

}  // namespace

class UndrawablePointsTest : public QObject {
  Q_OBJECT

 private slots:
  void wavenumbersBeyondTheAxisRangeAreCountedAndTheRestShown();
  void infiniteAndNaNValuesAreCountedUntilTheSeriesIsCleared();
  void limitsBeyondTheAxisRangeAreCut();
  void automaticRangesQCustomPlotWouldRefuseAreMadeShowable();
};

// Reproduces a bottom axis left at 0..5, showing one of five lines, when wavenumbers span
// +-1.79E308.
void UndrawablePointsTest::wavenumbersBeyondTheAxisRangeAreCountedAndTheRestShown() {
  LineChart chart;
  chart.resize(500, 300);
  chart.setLeftAxisLogarithmic(true);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  const int other = chart.addSeries(SeriesStyle::Points, kRed);
  // The two outer wavenumbers are finite but beyond the drawable range, so they are counted as
  // undrawable and the remaining three alone give the bottom axis its range of -1e10 to 1e10.
  for (double x : {-1.79e308, -1e10, 0.0, 1e10, 1.79e308}) chart.addPoint(s, x, 100);
  // The total of 3 is the two from series s plus this one; an index with no series, such as 7,
  // reports 0.
  chart.addPoint(other, 6e249, 5);
  const QImage image = chart.renderImage();
  QCOMPARE(chart.pointCount(s), 3);
  QCOMPARE(chart.undrawablePointCount(s), 2);
  QCOMPARE(chart.undrawablePointCount(other), 1);
  QCOMPARE(chart.undrawablePointCount(), 3);
  QCOMPARE(chart.undrawablePointCount(7), 0);
  QCOMPARE(chart.axisMinimum(ChartAxisId::Bottom), -1e10);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Bottom), 1e10);
  for (double x : {-1e10, 0.0, 1e10})
    QVERIFY2(columnHolds(chart, image, x, kRed), qPrintable(QString::number(x)));
}

void UndrawablePointsTest::infiniteAndNaNValuesAreCountedUntilTheSeriesIsCleared() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(true);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  // An intensity of 1E300 cm/molecule scaled by 1E25 overflows to infinity.
  chart.addPoint(s, 1, 1e300 * 1e25);
  // Negative infinity, a NaN intensity, a NaN wavenumber, the overflowed infinity and 1e249 are
  // the five undrawable points; only (4, 1000) is stored, so it alone sets the left maximum.
  chart.addPoint(s, 2, -kInf);
  chart.addPoint(s, 3, kNaN);
  chart.addPoint(s, kNaN, 10);
  chart.addPoint(s, 4, 1000);
  chart.addPoint(s, 5, 1e249);
  const QImage image = chart.renderImage();
  QCOMPARE(chart.undrawablePointCount(), 5);
  QCOMPARE(chart.pointCount(s), 1);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 1000.0);
  QVERIFY(columnHolds(chart, image, 4, kRed));
  // Clearing the series resets its undrawable count along with its points.
  chart.clearSeries(s);
  QCOMPARE(chart.undrawablePointCount(), 0);
  chart.addPoint(s, 1, kInf);
  chart.clearSeries(s);  // a series holding no drawable point is cleared too
  QCOMPARE(chart.undrawablePointCount(s), 0);
}

void UndrawablePointsTest::limitsBeyondTheAxisRangeAreCut() {
  LineChart chart;
  chart.resize(400, 300);
  // Both requested limits lie beyond the drawable range and come back cut to -1e249 and 1e249.
  chart.setAxisLimits(ChartAxisId::Bottom, -kMax, kMax);
  QCOMPARE(chart.axisMinimum(ChartAxisId::Bottom), -1e249);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Bottom), 1e249);
  chart.setAxisLimits(ChartAxisId::Bottom, 1e300, kInf);  // nothing of it can be shown
  // After this request, which lies wholly beyond the range, the top still reads 1e249 and the
  // bottom after a render still reads -1e249, the same limits as before.
  QCOMPARE(chart.axisMaximum(ChartAxisId::Bottom), 1e249);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Bottom), -1e249);
}

void UndrawablePointsTest::automaticRangesQCustomPlotWouldRefuseAreMadeShowable() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(false);
  const int s = chart.addSeries(SeriesStyle::Points, kRed);
  // A ratio of limits beyond the doubles: the axis starts at 0.
  chart.addPoint(s, 1e-300, 1e-300);
  chart.addPoint(s, 1e10, 1e10);
  chart.renderImage();
  // From 1e-300 to 1e10 the limits differ by a factor of about 1e310, past the largest double, and
  // both axes start at 0 instead.
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 0.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 1e10);
  QCOMPARE(chart.axisMinimum(ChartAxisId::Bottom), 0.0);
  // A span narrower than QCustomPlot's smallest: opened around its middle.
  chart.clearSeries(s);
  chart.addPoint(s, 1e-300, 2e-300);
  chart.addPoint(s, 1.5e-300, 2e-300);
  chart.renderImage();
  // The checks require only that each axis strictly contains the data; the left values are both
  // 2e-300, a span of zero.
  QVERIFY(chart.axisMinimum(ChartAxisId::Bottom) < 1e-300);
  QVERIFY(chart.axisMaximum(ChartAxisId::Bottom) > 1.5e-300);
  QVERIFY(chart.axisMinimum(ChartAxisId::Left) < 2e-300);
  QVERIFY(chart.axisMaximum(ChartAxisId::Left) > 2e-300);
}

QTEST_MAIN(UndrawablePointsTest)
#include "undrawable_points_test.moc"
