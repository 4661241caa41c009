/*
 * Checks that points gathered into SeriesFill objects on a worker thread and handed to a LineChart
 * with adoptPoints give the same counts, image and left-axis maximum as the same points added one
 * by one, and that adopting hands the series' previous points and undrawable count back to the
 * fill. Both charts get sticks series 0 and points series 1 from defineSeries, and pointsFor feeds
 * them identical seeded data. adoptPoints is called only after the worker is joined and each fill
 * prepared.
 */
#include "chart/series_fill.h"

#include <QImage>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "chart/line_chart.h"

using nelvo::ChartAxisId;
using nelvo::LineChart;
using nelvo::SeriesFill;
using nelvo::SeriesStyle;

namespace {

struct Point {
  double x;
  double y;
};

// Points out of x order, with undrawable ones among them, for series i.
std::vector<Point> pointsFor(int series) {
  // The seed depends only on the series index, so every call for one series yields the same
  // sequence, which is what lets the two charts match pixel for pixel.
  std::mt19937 rng(static_cast<unsigned>(series) + 11);
  std::uniform_real_distribution<double> x(0, 100);
  std::uniform_real_distribution<double> y(1, 1000);
  std::vector<Point> points;
  for (int i = 0; i < 5000; ++i) points.push_back({x(rng), y(rng)});
  // These three points (NaN x, infinite y, and x of 2e249, past the drawable range) are the three
  // undrawablePointCount reports for each series below.
  points.push_back({std::numeric_limits<double>::quiet_NaN(), 5});
  points.push_back({5, std::numeric_limits<double>::infinity()});
  points.push_back({2e249, 5});
  return points;
}

// Sticks and points, as the window shows intensities and energies.
void defineSeries(LineChart& chart) {
  chart.resize(500, 350);
  chart.setLeftAxisLogarithmic(false);
  chart.addSeries(SeriesStyle::Sticks, Qt::red);
  chart.addSeries(SeriesStyle::Points, Qt::blue);
}

}  // namespace

class SeriesFillTest : public QObject {
  Q_OBJECT

 private slots:
  void fillsMadeOnAnotherThreadDrawAsAddedPoints();
  void adoptingGivesTheOldPointsBack();
};

void SeriesFillTest::fillsMadeOnAnotherThreadDrawAsAddedPoints() {
  LineChart added;
  defineSeries(added);
  for (int s = 0; s < 2; ++s)
    for (const Point& p : pointsFor(s)) added.addPoint(s, p.x, p.y);

  LineChart adopted;
  defineSeries(adopted);
  adopted.addPoint(1, 50, 50);  // replaced by the fill
  SeriesFill fills[2];
  // Each fill is filled and prepared on the worker, and the fills are read only after join(), so
  // the main thread never touches a fill while the worker writes it.
  std::thread worker([&fills] {
    for (int s = 0; s < 2; ++s) {
      for (const Point& p : pointsFor(s)) fills[s].add(p.x, p.y);
      fills[s].prepare();
    }
  });
  worker.join();
  for (int s = 0; s < 2; ++s) adopted.adoptPoints(s, fills[s]);

  for (int s = 0; s < 2; ++s) {
    QCOMPARE(adopted.pointCount(s), added.pointCount(s));
    QCOMPARE(adopted.undrawablePointCount(s), 3);
  }
  QCOMPARE(adopted.renderImage(), added.renderImage());
  QCOMPARE(adopted.axisMaximum(ChartAxisId::Left), added.axisMaximum(ChartAxisId::Left));
}

void SeriesFillTest::adoptingGivesTheOldPointsBack() {
  LineChart chart;
  defineSeries(chart);
  chart.addPoint(0, 1, 10);
  chart.addPoint(0, 2, 20);
  chart.addPoint(0, 3, std::numeric_limits<double>::quiet_NaN());
  SeriesFill fill;
  fill.add(5, 50);
  // Adopting exchanges contents: the series now holds only (5, 50), and the fill holds the series'
  // two drawable points plus the NaN one as its undrawable count.
  chart.adoptPoints(0, fill);
  QCOMPARE(chart.pointCount(0), 1);
  QCOMPARE(chart.undrawablePointCount(0), 0);
  QCOMPARE(fill.points().size(), 2);
  QCOMPARE(fill.undrawableCount(), 1);
  chart.renderImage();
  // The automatic left range is read after a render and reaches 50, so it follows the adopted
  // point rather than the old maximum of 20.
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 50.0);

  chart.adoptPoints(7, fill);  // no such series: nothing changes
  QCOMPARE(fill.points().size(), 2);
  fill.clear();
  chart.adoptPoints(0, fill);  // an empty fill empties the series
  QCOMPARE(chart.pointCount(0), 0);
  // The fill now holds the single point the series had before.
  QCOMPARE(fill.points().size(), 1);
}

QTEST_MAIN(SeriesFillTest)
#include "series_fill_test.moc"
