// What the chart draws: sticks, squares, transparency, and when it replots.
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "chart/line_chart.h"
#include "chart_pixels.h"

using nelvo::ChartAxisId;
using nelvo::LineChart;
using nelvo::SeriesStyle;
using nelvo::testing::kBlue;
using nelvo::testing::kGreen;
using nelvo::testing::kRed;
using nelvo::testing::plotArea;

namespace {

// The plot column holding x, as the chart maps it: [lower, upper] spread over the plot's width.
int columnOf(const LineChart& chart, double x) {
  const QRect area = plotArea(chart);
  const QCPRange r = chart.xAxis->range();
  const int offset = static_cast<int>((x - r.lower) / r.size() * area.width());
  return area.left() + std::min(offset, area.width() - 1);
}

bool columnHolds(const QImage& image, const QRect& area, int column, QColor color) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    if (image.pixelColor(column, y) == color) return true;
  return false;
}

int topmostRow(const QImage& image, const QRect& area, int column, QColor color) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    if (image.pixelColor(column, y) == color) return y;
  return -1;
}

bool isReddish(QColor c) {
  return c.red() > 150 && c.green() < 120 && c.blue() < 120;
}

}  // namespace

class LineChartDrawingTest : public QObject {
  Q_OBJECT

 private slots:
  void sticksDrawOneLinePerColumnUpToTheValue();
  void transparencyHidesTheSeriesButKeepsItsScaling();
  void pointsDrawOutlinedSquares();
  void laterPointsCoverEarlierOnes();
  void changesReplotOnceAtTheNextTurnOfTheEventLoop();
};

void LineChartDrawingTest::sticksDrawOneLinePerColumnUpToTheValue() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(true);
  const int red = chart.addSeries(SeriesStyle::Sticks, kRed);
  const int blue = chart.addSeries(SeriesStyle::Sticks, kBlue);
  // The log axis runs 1 .. 1e4; 0.5 and 0 lie at or below its lower edge and draw nothing.
  const double xs[] = {10, 30, 50, 70, 100};
  const double ys[] = {10, 100, 1000, 1e4, 0.5};
  for (int i = 0; i < 5; ++i) chart.addPoint(red, xs[i], ys[i]);
  chart.addPoint(red, 80, 0);
  chart.addPoint(blue, 40, 1e3);
  const QImage image = chart.renderImage();
  const QRect area = plotArea(chart);
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 1.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 1e4);

  for (int i = 0; i < 4; ++i) {
    const int column = columnOf(chart, xs[i]);
    QVERIFY2(image.pixelColor(column, area.bottom()) == kRed, qPrintable(QString::number(xs[i])));
    // log10(y) / 4 of the plot's height, within a pixel.
    const int expectedTop =
        area.bottom() - static_cast<int>(std::log10(ys[i]) / 4 * area.height()) + 1;
    QVERIFY2(std::abs(topmostRow(image, area, column, kRed) - expectedTop) <= 1,
             qPrintable(QString::number(xs[i])));
  }
  QVERIFY(!columnHolds(image, area, columnOf(chart, 100), kRed));
  QVERIFY(!columnHolds(image, area, columnOf(chart, 80), kRed));
  QVERIFY(columnHolds(image, area, columnOf(chart, 40), kBlue));
  int redColumns = 0;
  for (int x = area.left(); x <= area.right(); ++x) redColumns += columnHolds(image, area, x, kRed);
  QCOMPARE(redColumns, 4);
}

void LineChartDrawingTest::transparencyHidesTheSeriesButKeepsItsScaling() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(true);
  chart.setLegendTitle("Data:");
  const int red = chart.addSeries(SeriesStyle::Sticks, kRed);
  const int points = chart.addSeries(SeriesStyle::Points, kRed);
  chart.setSeriesLegendText(red, "H2O");
  chart.setSeriesListedInLegend(red, true);
  for (int i = 1; i <= 50; ++i) chart.addPoint(red, i, i * 100.0);
  chart.addPoint(points, 60, 1e6);

  chart.setSeriesTransparency(red, 40);
  QImage image = chart.renderImage();
  // 60 % red over white.
  const QColor blended = image.pixelColor(columnOf(chart, 23), plotArea(chart).bottom() - 1);
  QCOMPARE(blended.red(), 255);
  QVERIFY(std::abs(blended.green() - 102) <= 2 && std::abs(blended.blue() - 102) <= 2);

  chart.setSeriesTransparency(red, 100);
  chart.setSeriesTransparency(points, 100);
  image = chart.renderImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      QVERIFY2(!isReddish(image.pixelColor(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 1e6);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Bottom), 60.0);
  QCOMPARE(chart.legendItemText(0), QString("H2O"));

  chart.clearSeries(red);
  chart.addPoint(red, 1, 10);
  QCOMPARE(chart.seriesTransparency(red), 100);
}

void LineChartDrawingTest::pointsDrawOutlinedSquares() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(false);
  const int s = chart.addSeries(SeriesStyle::Points, kGreen);
  chart.addPoint(s, 0, 0);
  chart.addPoint(s, 5, 5);
  chart.addPoint(s, 5, 5);  // same pixel: drawn once, same look
  chart.addPoint(s, 10, 10);
  const QImage image = chart.renderImage();
  const QRect area = plotArea(chart);
  const int cx = area.left() + area.width() / 2;
  const int cy = area.bottom() - area.height() / 2;
  for (int d = -3; d <= 3; ++d) {
    QCOMPARE(image.pixelColor(cx + d, cy + d), kGreen);
    QCOMPARE(image.pixelColor(cx + d, cy - 4), QColor(Qt::black));
    QCOMPARE(image.pixelColor(cx + d, cy + 4), QColor(Qt::black));
    QCOMPARE(image.pixelColor(cx - 4, cy + d), QColor(Qt::black));
    QCOMPARE(image.pixelColor(cx + 4, cy + d), QColor(Qt::black));
  }
  QVERIFY(image.pixelColor(cx + 5, cy) != QColor(Qt::black));
  QVERIFY(image.pixelColor(cx, cy - 5) != QColor(Qt::black));
}

// Squares overlap as if stamped in order: a later square covers an earlier one.
void LineChartDrawingTest::laterPointsCoverEarlierOnes() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(false);
  const int s = chart.addSeries(SeriesStyle::Points, kGreen);
  chart.renderImage();  // lays out the plot area
  // One unit per pixel, so x + 0.5 lies in pixel column x and y + 0.5 in row y from the bottom;
  // the limits change the labels and so the plot area: repeat until it settles.
  QRect area;
  for (int pass = 0; pass < 4 && area != plotArea(chart); ++pass) {
    area = plotArea(chart);
    chart.setAxisLimits(ChartAxisId::Bottom, 0, area.width());
    chart.setAxisLimits(ChartAxisId::Left, 0, area.height());
    chart.renderImage();
  }
  const int px = 100;
  const int py = 100;
  chart.addPoint(s, px + 0.5, py + 0.5);
  chart.addPoint(s, px + 3.5, py + 0.5);  // three pixels right, later
  const QImage image = chart.renderImage();
  const int row = area.top() + area.height() - 1 - py;
  const int column = area.left() + px;
  QCOMPARE(image.pixelColor(column - 4, row), QColor(Qt::black));  // the first square's edge
  QCOMPARE(image.pixelColor(column - 2, row), kGreen);
  QCOMPARE(image.pixelColor(column - 1, row), QColor(Qt::black));  // the later edge on top
  QCOMPARE(image.pixelColor(column + 4, row), kGreen);  // the first edge covered by the fill
  QCOMPARE(image.pixelColor(column + 7, row), QColor(Qt::black));
  QVERIFY(image.pixelColor(column + 8, row) != QColor(Qt::black));
}

void LineChartDrawingTest::changesReplotOnceAtTheNextTurnOfTheEventLoop() {
  LineChart chart;
  chart.resize(300, 200);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  chart.replot();
  QSignalSpy replots(&chart, &QCustomPlot::afterReplot);
  for (int i = 0; i < 1000; ++i) chart.addPoint(s, i, i);
  chart.setTitleLine(0, "Title");
  QCOMPARE(replots.count(), 0);
  QTRY_COMPARE(replots.count(), 1);
  // Unchanged settings request nothing; an explicit replot takes the place of a requested one.
  chart.setTitleLine(0, "Title");
  chart.setSeriesTransparency(s, 0);
  chart.setSeriesTransparency(s, 40);
  chart.replot();
  QTest::qWait(50);
  QCOMPARE(replots.count(), 2);
}

QTEST_MAIN(LineChartDrawingTest)
#include "line_chart_drawing_test.moc"
