/*
 * Checks the chart's drawing of sticks and points, its automatic scaling, its title and legend
 * layout, axis labels, deferred replots, mouse gestures and image export. The helpers read the
 * rendered image: columnOf maps an x value to its pixel column as the chart does, and columnHolds
 * and topmostRow scan that column for a colour. Most tests call renderImage first because it also
 * lays the chart out, and only then read plotArea or the axis ranges. Gesture tests start from
 * gestureChart, send events through the shared mouse helpers and count signals with Spies.
 */
#include "chart/line_chart.h"

#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "chart/axis_label_text.h"
#include "chart/chart_export_error.h"
#include "support/mouse_input.h"

using nelvo::ChartAxisId;
using nelvo::LineChart;
using nelvo::SeriesStyle;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);

QRect plotArea(const LineChart& chart) {
  // The rectangle of the x axis is the plot area that every pixel check is measured against.
  return chart.xAxis->axisRect()->rect();
}

// The plot column holding x, as the chart maps it: [lower, upper] spread over the plot's width.
int columnOf(const LineChart& chart, double x) {
  const QRect area = plotArea(chart);
  const QCPRange r = chart.xAxis->range();
  // Truncation puts x in the column at or left of it. x at the upper limit would fall one past the
  // area, so it is clamped: over 0..100 on 300 columns, x = 100 gives offset 300, clamped to 299,
  // while x = 50 gives 150.
  const int offset = static_cast<int>((x - r.lower) / r.size() * area.width());
  return area.left() + std::min(offset, area.width() - 1);
}

bool columnHolds(const QImage& image, const QRect& area, int column, QColor color) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    if (image.pixelColor(column, y) == color) return true;
  return false;
}

// The scan runs top down, so the first match is the highest pixel of that colour, the tip of a
// stick. It returns -1 when the colour is absent.
int topmostRow(const QImage& image, const QRect& area, int column, QColor color) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    if (image.pixelColor(column, y) == color) return y;
  return -1;
}

// The loose limits also catch red blended with the white background, not just pure red.
bool isReddish(QColor c) {
  return c.red() > 150 && c.green() < 120 && c.blue() < 120;
}

using nelvo::testing::drag;
using nelvo::testing::sendMouse;
using nelvo::testing::turnWheel;

// A never-shown chart of 500 x 400 with one linear points series over x 0..100, y 0..50, laid
// out by a replot.
std::unique_ptr<LineChart> gestureChart() {
  auto chart = std::make_unique<LineChart>();
  chart->resize(500, 400);
  chart->setLeftAxisLogarithmic(false);
  const int s = chart->addSeries(SeriesStyle::Points, kBlue);
  for (int i = 0; i <= 100; ++i) chart->addPoint(s, i, i / 2.0);
  chart->replot();
  return chart;
}

struct Spies {
  explicit Spies(LineChart& c)
      : zoomed(&c, &LineChart::zoomed),
        scrolled(&c, &LineChart::scrolled),
        undone(&c, &LineChart::zoomUndone),
        legend(&c, &LineChart::legendItemPressed) {}
  QSignalSpy zoomed, scrolled, undone, legend;
};

}  // namespace

class LineChartTest : public QObject {
  Q_OBJECT

 private slots:
  void sticksDrawOneLinePerColumnUpToTheValue();
  void transparencyHidesTheSeriesButKeepsItsScaling();
  void pointsDrawOutlinedSquares();
  void laterPointsCoverEarlierOnes();
  void automaticScaling();
  void titleAndLegendTakeRoomOnlyWhenShown();
  void legendHitTest();
  void leftCaptionStandsAtTheAxisEnd();
  void axisLabelText_data();
  void axisLabelText();
  void labelHookRewritesLabelsAndMayThrow();
  void changesReplotOnceAtTheNextTurnOfTheEventLoop();

  void zoomToTheRightSetsTheRectangle();
  void zoomRectangleShowsWhileDragging();
  void dragThreshold_data();
  void dragThreshold();
  void dragToTheLeftUndoesTheFirstSavedScales();
  void zoomNotAllowedLeavesScrollingAvailable();
  void rightDragScrollsWithTheMouse();
  void rightDragScrollsALogarithmicAxisByFactors();
  void wheelShiftsOnlyTheValueAxis();
  void undoAfterScrollRestoresAutomaticScaling();
  void undoWithNothingSavedStillSignals();
  void legendPressEmitsTheItemAndStartsNoZoom();

  void bmpIs32Bit();
  void formatFollowsTheLastExtension();
  void failedSavesGiveTheExactTextAndKeepExistingFiles();
};

// On a logarithmic axis over 1..1e4, each stick is one column wide. It rises from the bottom row
// to log10(y) / 4 of the height, so y = 100 ends halfway up.
void LineChartTest::sticksDrawOneLinePerColumnUpToTheValue() {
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
  // Exactly four red columns means one per visible stick and none for the values at or below the
  // lower edge.
  int redColumns = 0;
  for (int x = area.left(); x <= area.right(); ++x) redColumns += columnHolds(image, area, x, kRed);
  QCOMPARE(redColumns, 4);
}

void LineChartTest::transparencyHidesTheSeriesButKeepsItsScaling() {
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

  // Transparency 40 keeps 60 percent of the colour.
  chart.setSeriesTransparency(red, 40);
  QImage image = chart.renderImage();
  // 60 % red over white.
  const QColor blended = image.pixelColor(columnOf(chart, 23), plotArea(chart).bottom() - 1);
  QCOMPARE(blended.red(), 255);
  // Over white, green and blue become 255 - 0.6 * 255 = 102, with a tolerance of 2 for rounding,
  // while red stays 255.
  QVERIFY(std::abs(blended.green() - 102) <= 2 && std::abs(blended.blue() - 102) <= 2);

  chart.setSeriesTransparency(red, 100);
  chart.setSeriesTransparency(points, 100);
  image = chart.renderImage();
  // At 100 no reddish pixel remains anywhere, the legend swatch included. Both series still set
  // the axis maxima, and the legend keeps its text.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      QVERIFY2(!isReddish(image.pixelColor(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 1e6);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Bottom), 60.0);
  QCOMPARE(chart.legendItemText(0), QString("H2O"));

  // Clearing the points leaves the series' transparency as it was.
  chart.clearSeries(red);
  chart.addPoint(red, 1, 10);
  QCOMPARE(chart.seriesTransparency(red), 100);
}

// A point is a 7 by 7 square in the series colour inside a one-pixel black outline, 9 by 9 in all.
// The fill spans ±3 from the centre, the outline ±4, and ±5 is outside. With both axes at 0..10,
// the point (5, 5) lands at the plot's centre.
void LineChartTest::pointsDrawOutlinedSquares() {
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
void LineChartTest::laterPointsCoverEarlierOnes() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(false);
  const int s = chart.addSeries(SeriesStyle::Points, kGreen);
  chart.renderImage();  // lays out the plot area
  // One unit per pixel, so x + 0.5 lies in pixel column x and y + 0.5 in row y from the bottom;
  // the limits change the labels and so the plot area: repeat until it settles.
  QRect area;
  // At most four passes. The loop ends as soon as a render leaves the area unchanged.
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
  // top + height - 1 is the bottom row, and py counts upward from it.
  const int row = area.top() + area.height() - 1 - py;
  const int column = area.left() + px;
  QCOMPARE(image.pixelColor(column - 4, row), QColor(Qt::black));  // the first square's edge
  // The second square is centred three columns to the right, so it spans column - 1 to column + 7
  // and paints over the first square from column - 1 on.
  QCOMPARE(image.pixelColor(column - 2, row), kGreen);
  QCOMPARE(image.pixelColor(column - 1, row), QColor(Qt::black));  // the later edge on top
  QCOMPARE(image.pixelColor(column + 4, row), kGreen);  // the first edge covered by the fill
  QCOMPARE(image.pixelColor(column + 7, row), QColor(Qt::black));
  QVERIFY(image.pixelColor(column + 8, row) != QColor(Qt::black));
}

void LineChartTest::automaticScaling() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(true);
  const int sticks = chart.addSeries(SeriesStyle::Sticks, kRed);
  const int points = chart.addSeries(SeriesStyle::Points, kBlue);
  const QCPRange emptyBottom = chart.xAxis->range();
  chart.renderImage();
  QCOMPARE(chart.xAxis->range(), emptyBottom);  // no points: the range stays

  chart.addPoint(sticks, 1200.5, 5);
  chart.addPoint(sticks, 1300.25, 5000);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Bottom), 1200.5);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Bottom), 1300.25);
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 1.0);  // sticks count 0
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 5000.0);

  // An unlisted, transparent series counts too.
  chart.setSeriesTransparency(points, 100);
  chart.addPoint(points, 1100, 20000);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Bottom), 1100.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 20000.0);

  chart.clearSeries(points);
  chart.clearSeries(sticks);
  // With a single stick of 0.5, the log range shown is 1..10.
  chart.addPoint(sticks, 1, 0.5);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 1.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 10.0);

  // Linear: points from their smallest value, sticks from 0.
  chart.setLeftAxisLogarithmic(false);
  chart.clearSeries(sticks);
  chart.addPoint(points, 1, 200);
  chart.addPoint(points, 2, 700);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 200.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 700.0);
  chart.addPoint(sticks, 3, 300);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 0.0);

  // A manual limit stays; the other follows the data.
  chart.setAxisAutomatic(ChartAxisId::Left, true, false);
  chart.xAxis->setRange(0, 1);
  chart.yAxis->setRange(-50, 1000);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 0.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 1000.0);
}

// Visible title lines cost height and a listed series costs width.
void LineChartTest::titleAndLegendTakeRoomOnlyWhenShown() {
  LineChart chart;
  chart.resize(400, 300);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  chart.addPoint(s, 1, 10);
  chart.setTitleLine(0, "NELVO Spectroscopic Database");
  chart.setTitleVisible(false);
  chart.renderImage();
  const QRect bare = plotArea(chart);
  chart.setTitleVisible(true);
  chart.renderImage();
  const int oneLine = plotArea(chart).top();
  chart.setTitleLine(1, "H2O: 1 lines");
  chart.renderImage();
  const int twoLines = plotArea(chart).top();
  QVERIFY(bare.top() < oneLine);
  QVERIFY(oneLine < twoLines);

  chart.setSeriesListedInLegend(s, true);
  chart.renderImage();
  QVERIFY(plotArea(chart).width() < bare.width());
  // A maximum of zero rows hides the legend and returns its width to the plot.
  chart.setLegendMaxRows(0);
  chart.renderImage();
  QCOMPARE(plotArea(chart).width(), bare.width());
}

void LineChartTest::legendHitTest() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLegendTitle("Data:");
  const char* names[] = {"H2O", "CO2", "O3"};
  for (int i = 0; i < 6; ++i) {
    chart.addSeries(i % 2 ? SeriesStyle::Points : SeriesStyle::Sticks, kRed);
    chart.setSeriesLegendText(i, names[i / 2]);
  }
  QCOMPARE(chart.legendItemAt(QPoint(390, 20)), -1);  // no legend yet
  // Series 1, 4 and 5 are listed; with two rows allowed, series 5 gets no row.
  chart.setSeriesListedInLegend(1, true);
  chart.setSeriesListedInLegend(4, true);
  chart.setSeriesListedInLegend(5, true);
  chart.setLegendMaxRows(2);
  chart.replot();
  QCOMPARE(chart.legendItemText(0), QString("H2O"));  // series order: index 1 ...
  QCOMPARE(chart.legendItemText(1), QString("O3"));   // ... then index 4
  QCOMPARE(chart.legendItemText(2), QString());       // index 5 is beyond the maximum
  QCOMPARE(chart.legend->itemCount(), 3);             // title and two rows
  for (int item = 0; item < 2; ++item)
    QCOMPARE(chart.legendItemAt(chart.legend->item(item + 1)->rect().center()), item);
  // The title row and the plot area both give -1.
  QCOMPARE(chart.legendItemAt(chart.legend->item(0)->rect().center()), -1);
  QCOMPARE(chart.legendItemAt(plotArea(chart).center()), -1);
}

// The vertical caption sits in a strip at the left edge, as wide as one text line plus 4 pixels,
// starting at the plot's top. Below its length, after a 3-pixel margin, the strip must hold no
// dark pixel.
void LineChartTest::leftCaptionStandsAtTheAxisEnd() {
  LineChart chart;
  chart.resize(400, 400);
  chart.setAxisCaption(ChartAxisId::Left, "Intensity");
  const QRect before = plotArea(chart);
  const QImage image = chart.renderImage();
  const QRect area = plotArea(chart);
  // Before the first render the area may not be laid out yet, so an empty one is accepted.
  QVERIFY(area.left() > before.left() || before.isEmpty());
  // The caption's band: left of the tick labels, from the plot's top down by the text's length.
  const QFontMetrics metrics(chart.yAxis->labelFont());
  const int textLength = metrics.horizontalAdvance("Intensity");
  const int captionHeight = metrics.height() + 4;  // the caption is the outermost part
  auto darkPixels = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < captionHeight; ++x) dark += image.pixelColor(x, y).lightness() < 128;
    return dark;
  };
  QVERIFY(darkPixels(area.top(), area.top() + textLength) > 20);
  QCOMPARE(darkPixels(area.top() + textLength + 3, area.bottom()), 0);
}

// Labels use the locale's decimal separator but never group thousands, and they round to at most
// three decimals. Values that round to zero print as 0 without a sign, and huge values are written
// in full with no exponent.
void LineChartTest::axisLabelText_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("text");
  QTest::newRow("integer") << 2500.0 << "C"
                           << "2500";
  QTest::newRow("no grouping") << 1234567.0 << "de_DE"
                               << "1234567";
  QTest::newRow("fraction") << 0.1 << "C"
                            << "0.1";
  QTest::newRow("three decimals") << 1234.56789 << "C"
                                  << "1234.568";
  QTest::newRow("German comma") << 12.5 << "de_DE"
                                << "12,5";
  QTest::newRow("tiny") << 1e-5 << "C"
                        << "0";
  QTest::newRow("tiny negative") << -0.0001 << "C"
                                 << "0";
  QTest::newRow("negative") << -3.25 << "C"
                            << "-3.25";
  QTest::newRow("huge") << 1e25 << "C"
                        << "10000000000000000000000000";
}

void LineChartTest::axisLabelText() {
  QFETCH(double, value);
  QFETCH(QString, locale);
  QFETCH(QString, text);
  QCOMPARE(nelvo::axisLabelText(value, QLocale(locale)), text);
}

// The hook gets each label already formatted in the default locale, German here, and its return
// value replaces the label. A hook that throws leaves the plain labels in place.
void LineChartTest::labelHookRewritesLabelsAndMayThrow() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(false);
  const int s = chart.addSeries(SeriesStyle::Points, kRed);
  chart.addPoint(s, 0, 0);
  chart.addPoint(s, 1, 1);
  QStringList left, bottom;
  chart.setAxisLabelHook([&](ChartAxisId axis, const QString& text) {
    (axis == ChartAxisId::Left ? left : bottom) << text;
    return "#" + text;
  });
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  chart.renderImage();
  // The default locale is restored right after the render, so later tests format as before.
  QLocale::setDefault(saved);
  QVERIFY(left.contains("0,2") || left.contains("0,5"));
  QVERIFY(bottom.contains("0"));
  QVERIFY(chart.yAxis->tickVectorLabels().contains("#1"));

  chart.setAxisLabelHook([](ChartAxisId, const QString&) -> QString { throw 42; });
  chart.renderImage();
  QVERIFY(chart.yAxis->tickVectorLabels().contains("1"));
}

// addPoint and setTitleLine only request a replot. The requests gather until the event loop runs,
// and QTRY_COMPARE spins the loop until a single replot arrives.
void LineChartTest::changesReplotOnceAtTheNextTurnOfTheEventLoop() {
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
  // One replot from the batch and one explicit replot. The request from transparency 40 adds no
  // third.
  QCOMPARE(replots.count(), 2);
}

void LineChartTest::zoomToTheRightSetsTheRectangle() {
  auto chart = gestureChart();
  Spies spies(*chart);
  const QRect area = plotArea(*chart);
  const QPointF from(area.left() + 40, area.top() + 30);
  const QPointF to(area.left() + 200, area.top() + 150);
  // Pixel rows grow downward, so the lower release point gives the left axis its minimum.
  const QCPRange bottom(chart->xAxis->pixelToCoord(from.x()), chart->xAxis->pixelToCoord(to.x()));
  const QCPRange left(chart->yAxis->pixelToCoord(to.y()), chart->yAxis->pixelToCoord(from.y()));
  drag(*chart, Qt::LeftButton, from, to, 3);
  QCOMPARE(spies.zoomed.count(), 1);
  QCOMPARE(spies.scrolled.count(), 0);
  QCOMPARE(spies.undone.count(), 0);
  QCOMPARE(chart->axisMinimum(ChartAxisId::Bottom), bottom.lower);
  QCOMPARE(chart->axisMaximum(ChartAxisId::Bottom), bottom.upper);
  QCOMPARE(chart->axisMinimum(ChartAxisId::Left), left.lower);
  QCOMPARE(chart->axisMaximum(ChartAxisId::Left), left.upper);
  // Turning the automatic limits off is what lets the zoom survive a replot.
  QVERIFY(!chart->isAxisMinimumAutomatic(ChartAxisId::Bottom));
  QVERIFY(!chart->isAxisMaximumAutomatic(ChartAxisId::Left));
  chart->replot();  // zoomed limits survive the automatic scaling
  QCOMPARE(chart->axisMaximum(ChartAxisId::Bottom), bottom.upper);
}

// The silver band shows only while the button is held and zooming is allowed, and it is gone after
// the release either way.
void LineChartTest::zoomRectangleShowsWhileDragging() {
  const QColor silver(192, 192, 192);
  for (bool allowed : {true, false}) {
    auto chart = gestureChart();
    chart->setZoomAllowed(allowed);
    const QPointF from = plotArea(*chart).topLeft() + QPointF(30, 30);
    const QPointF to = from + QPointF(120, 80);
    const QPoint onTopEdge(static_cast<int>(from.x()) + 60, static_cast<int>(from.y()));
    sendMouse(*chart, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    sendMouse(*chart, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    QCOMPARE(chart->renderImage().pixelColor(onTopEdge) == silver, allowed);
    sendMouse(*chart, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    QVERIFY(chart->renderImage().pixelColor(onTopEdge) != silver);
  }
}

// Both distances must reach 17 pixels for anything to happen. Then the horizontal direction alone
// picks zoom (right) or undo (left).
void LineChartTest::dragThreshold_data() {
  QTest::addColumn<int>("dx");
  QTest::addColumn<int>("dy");
  QTest::addColumn<int>("zooms");
  QTest::addColumn<int>("undos");
  QTest::newRow("16 across") << 16 << 80 << 0 << 0;
  QTest::newRow("16 down") << 80 << 16 << 0 << 0;
  QTest::newRow("16 up") << 80 << -16 << 0 << 0;
  QTest::newRow("17 by 17") << 17 << 17 << 1 << 0;
  QTest::newRow("right and up") << 40 << -40 << 1 << 0;
  QTest::newRow("16 left") << -16 << 80 << 0 << 0;
  QTest::newRow("17 left") << -17 << 17 << 0 << 1;
  QTest::newRow("left and up") << -40 << -40 << 0 << 1;
}

void LineChartTest::dragThreshold() {
  QFETCH(int, dx);
  QFETCH(int, dy);
  QFETCH(int, zooms);
  QFETCH(int, undos);
  auto chart = gestureChart();
  Spies spies(*chart);
  const QPointF from = plotArea(*chart).center();
  drag(*chart, Qt::LeftButton, from, from + QPointF(dx, dy));
  QCOMPARE(spies.zoomed.count(), zooms);
  QCOMPARE(spies.undone.count(), undos);
  // The bottom minimum stays automatic exactly when no zoom happened.
  QCOMPARE(chart->isAxisMinimumAutomatic(ChartAxisId::Bottom), zooms == 0);
}

// Only the first zoom saves, so the undo returns to the ranges from before both zooms.
void LineChartTest::dragToTheLeftUndoesTheFirstSavedScales() {
  auto chart = gestureChart();
  Spies spies(*chart);
  const QCPRange bottom = chart->xAxis->range();
  const QCPRange left = chart->yAxis->range();
  const QPointF start = plotArea(*chart).topLeft() + QPointF(20, 20);
  drag(*chart, Qt::LeftButton, start, start + QPointF(200, 200));
  drag(*chart, Qt::LeftButton, start, start + QPointF(100, 100));  // a second zoom saves nothing
  QCOMPARE(spies.zoomed.count(), 2);
  drag(*chart, Qt::LeftButton, start + QPointF(100, 100), start);
  QCOMPARE(spies.undone.count(), 1);
  QCOMPARE(chart->xAxis->range(), bottom);
  QCOMPARE(chart->yAxis->range(), left);
  QVERIFY(chart->isAxisMinimumAutomatic(ChartAxisId::Bottom));
  QVERIFY(chart->isAxisMaximumAutomatic(ChartAxisId::Left));
}

// Left drags are ignored without zoom, but a right drag still scrolls, and a direct undoZoom
// restores the range from before that scroll.
void LineChartTest::zoomNotAllowedLeavesScrollingAvailable() {
  auto chart = gestureChart();
  Spies spies(*chart);
  chart->setZoomAllowed(false);
  const QPointF centre = plotArea(*chart).center();
  const QCPRange bottom = chart->xAxis->range();
  drag(*chart, Qt::LeftButton, centre, centre + QPointF(100, 100));
  drag(*chart, Qt::LeftButton, centre, centre - QPointF(100, 100));
  QCOMPARE(spies.zoomed.count(), 0);
  QCOMPARE(spies.undone.count(), 0);
  QCOMPARE(chart->xAxis->range(), bottom);
  drag(*chart, Qt::RightButton, centre, centre + QPointF(30, 0));
  QCOMPARE(spies.scrolled.count(), 1);
  chart->undoZoom();
  QCOMPARE(spies.undone.count(), 1);
  QCOMPARE(chart->xAxis->range(), bottom);
}

// Moving right 30 pixels lowers the bottom limits and moving down 20 raises the left ones. Over
// 0..100 on a 400-pixel plot, dx would be 7.5.
void LineChartTest::rightDragScrollsWithTheMouse() {
  auto chart = gestureChart();
  Spies spies(*chart);
  const QRect area = plotArea(*chart);
  const QCPRange bottom = chart->xAxis->range();
  const QCPRange left = chart->yAxis->range();
  const QPointF start = area.center();
  sendMouse(*chart, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, start);
  sendMouse(*chart, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, start + QPointF(10, 0));
  sendMouse(*chart, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, start + QPointF(10, 0));
  sendMouse(*chart, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, start + QPointF(30, 20));
  // The repeated position changes nothing and so emits nothing.
  QCOMPARE(spies.scrolled.count(), 2);  // the move that changed nothing raised nothing
  sendMouse(*chart, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton,
            start + QPointF(30, 20));
  QCOMPARE(spies.scrolled.count(), 2);
  QCOMPARE(spies.zoomed.count(), 0);
  const double dx = 30.0 / area.width() * bottom.size();
  const double dy = 20.0 / area.height() * left.size();
  QCOMPARE(chart->axisMinimum(ChartAxisId::Bottom), bottom.lower - dx);
  QCOMPARE(chart->axisMaximum(ChartAxisId::Bottom), bottom.upper - dx);
  QCOMPARE(chart->axisMinimum(ChartAxisId::Left), left.lower + dy);
  QCOMPARE(chart->axisMaximum(ChartAxisId::Left), left.upper + dy);
  QVERIFY(!chart->isAxisMinimumAutomatic(ChartAxisId::Left));
}

void LineChartTest::rightDragScrollsALogarithmicAxisByFactors() {
  LineChart chart;
  chart.resize(500, 400);
  chart.setLeftAxisLogarithmic(true);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  chart.addPoint(s, 0, 1e4);
  chart.addPoint(s, 1, 10);
  chart.replot();
  QCOMPARE(chart.yAxis->range(), QCPRange(1, 1e4));
  const QRect area = plotArea(chart);
  drag(chart, Qt::RightButton, area.center(), area.center() + QPointF(0, 40));
  const double factor = std::pow(1e4, 40.0 / area.height());
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), factor);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 1e4 * factor);
}

// A turn of 2 moves only the left axis, by 6 percent of its span, and raises no gesture signal.
void LineChartTest::wheelShiftsOnlyTheValueAxis() {
  auto chart = gestureChart();
  Spies spies(*chart);
  const QCPRange bottom = chart->xAxis->range();
  const QCPRange left = chart->yAxis->range();
  turnWheel(*chart, plotArea(*chart).center(), 2);
  QCOMPARE(chart->axisMinimum(ChartAxisId::Left), left.lower + 0.06 * left.size());
  QCOMPARE(chart->axisMaximum(ChartAxisId::Left), left.upper + 0.06 * left.size());
  QCOMPARE(chart->xAxis->range(), bottom);
  QVERIFY(chart->isAxisMinimumAutomatic(ChartAxisId::Bottom));
  QCOMPARE(spies.zoomed.count() + spies.scrolled.count() + spies.undone.count(), 0);

  chart->setLeftAxisLogarithmic(true);
  chart->setAxisLimits(ChartAxisId::Left, 1, 1e4);
  // Over the four decades of 1..1e4, a turn of -1 moves 0.12 of a decade, taking the minimum to
  // 10^-0.12.
  turnWheel(*chart, plotArea(*chart).center(), -1);
  QCOMPARE(chart->axisMinimum(ChartAxisId::Left), std::pow(10.0, -0.12));
  chart->undoZoom();  // the wheel saved the scales before its first step
  QCOMPARE(chart->yAxis->scaleType(), QCPAxis::stLogarithmic);
  QVERIFY(chart->isAxisMinimumAutomatic(ChartAxisId::Left));
}

// After the undo the bottom axis is automatic again and stretches to the new point at x = 200,
// while its minimum stays 0.
void LineChartTest::undoAfterScrollRestoresAutomaticScaling() {
  auto chart = gestureChart();
  Spies spies(*chart);
  const QCPRange bottom = chart->xAxis->range();
  const QPointF centre = plotArea(*chart).center();
  drag(*chart, Qt::RightButton, centre, centre + QPointF(50, 50), 5);
  QCOMPARE(spies.scrolled.count(), 5);
  const int more = chart->addSeries(SeriesStyle::Points, kRed);
  chart->addPoint(more, 200, 1);
  chart->undoZoom();
  QCOMPARE(spies.undone.count(), 1);
  QVERIFY(chart->isAxisMaximumAutomatic(ChartAxisId::Bottom));
  QCOMPARE(chart->axisMinimum(ChartAxisId::Bottom), bottom.lower);
  QCOMPARE(chart->axisMaximum(ChartAxisId::Bottom), 200.0);  // automatic again, new data
}

// Direct limits are not saved, so each undo keeps 10..20 yet still emits.
void LineChartTest::undoWithNothingSavedStillSignals() {
  auto chart = gestureChart();
  Spies spies(*chart);
  chart->setAxisLimits(ChartAxisId::Bottom, 10, 20);
  chart->undoZoom();
  chart->undoZoom();
  QCOMPARE(spies.undone.count(), 2);
  QCOMPARE(chart->xAxis->range(), QCPRange(10, 20));
}

// Item 1 is the row of series 0, and pressing it emits 0 for every button without starting a
// gesture. A drag from the title item emits nothing.
void LineChartTest::legendPressEmitsTheItemAndStartsNoZoom() {
  auto chart = gestureChart();
  chart->setLegendTitle("Data:");
  chart->setSeriesLegendText(0, "H2O");
  chart->setSeriesListedInLegend(0, true);
  chart->replot();
  Spies spies(*chart);
  const QPointF item = chart->legend->item(1)->rect().center();
  const QPointF title = chart->legend->item(0)->rect().center();
  const QPointF inside = plotArea(*chart).center();
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    sendMouse(*chart, QEvent::MouseButtonPress, button, button, item);
    sendMouse(*chart, QEvent::MouseMove, Qt::NoButton, button, inside);
    sendMouse(*chart, QEvent::MouseButtonRelease, button, Qt::NoButton, inside);
  }
  QCOMPARE(spies.legend.count(), 3);
  QCOMPARE(spies.legend.at(0).at(0).toInt(), 0);
  drag(*chart, Qt::LeftButton, title, title - QPointF(300, -100));
  QCOMPARE(spies.legend.count(), 3);
  QCOMPARE(spies.zoomed.count() + spies.scrolled.count() + spies.undone.count(), 0);
}

// 301 columns of 4 bytes make 1204-byte rows, already a multiple of 4, so there is no padding and
// the file is exactly 54 + 301 * 200 * 4 = 240854 bytes. The capitalised .BMP extension still
// selects BMP.
void LineChartTest::bmpIs32Bit() {
  LineChart chart;
  chart.resize(301, 200);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  chart.addPoint(s, 1, 1);
  QTemporaryDir dir;
  const QString path = dir.filePath("chart.BMP");
  chart.saveImage(path);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // BMP header fields are little-endian: u16 joins two bytes low first, and u32 joins two such
  // halves.
  auto u16 = [&](int at) { return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8; };
  auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
  QCOMPARE(bytes.left(2), QByteArray("BM"));
  QCOMPARE(u32(2), quint32(bytes.size()));
  QCOMPARE(u32(10), 54u);   // pixels after the two headers
  QCOMPARE(u32(14), 40u);   // BITMAPINFOHEADER
  QCOMPARE(u32(18), 301u);  // width
  QCOMPARE(u32(22), 200u);  // height, positive: bottom-up
  QCOMPARE(u16(28), 32);    // bits per pixel
  QCOMPARE(u32(30), 0u);    // BI_RGB
  QCOMPARE(bytes.size(), 54 + 301 * 200 * 4);
  // Bottom-up: the file's first row is the image's last.
  const QImage image = chart.renderImage();
  const QImage read(path);
  QCOMPARE(read.size(), image.size());
  // The bottom-left pixel read back matches, so the rows were stored in the order the positive
  // height declares.
  QCOMPARE(read.pixelColor(0, 199).rgb(), image.pixelColor(0, 199).rgb());
  QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
}

// Only the last extension picks the format, compared without regard to case. a.bmp.png starts with
// the standard PNG signature, and a.png.Bmp is a BMP.
void LineChartTest::formatFollowsTheLastExtension() {
  LineChart chart;
  chart.resize(200, 150);
  QTemporaryDir dir;
  chart.saveImage(dir.filePath("a.bmp.png"));
  QFile png(dir.filePath("a.bmp.png"));
  QVERIFY(png.open(QIODevice::ReadOnly));
  QCOMPARE(png.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  chart.saveImage(dir.filePath("a.png.Bmp"));
  QFile bmp(dir.filePath("a.png.Bmp"));
  QVERIFY(bmp.open(QIODevice::ReadOnly));
  QCOMPARE(bmp.read(2), QByteArray("BM"));
}

void LineChartTest::failedSavesGiveTheExactTextAndKeepExistingFiles() {
  LineChart chart;
  chart.resize(200, 150);
  QTemporaryDir dir;
  auto failure = [&](const QString& path) -> QString {
    try {
      chart.saveImage(path);
    } catch (const nelvo::ChartExportError& e) {
      return QString::fromStdString(e.what());
    }
    return "saved";
  };
  // A name without an extension, or with an unknown one, fails with the same generic text and
  // creates no file.
  QCOMPARE(failure(dir.filePath("plot")), QString("Saving bitmap failed."));
  QCOMPARE(failure(dir.filePath("plot.xyz")), QString("Saving bitmap failed."));
  QVERIFY(!QFile::exists(dir.filePath("plot.xyz")));

  // When the file cannot be created, the message quotes the path and appends the system text for
  // the error: ENOENT for a missing folder, EISDIR for a folder named like a bitmap.
  const QString missing = dir.filePath("missing/plot.bmp");
  QCOMPARE(failure(missing), QString("Cannot create file \"%1\". %2")
                                 .arg(missing, QString::fromLocal8Bit(std::strerror(ENOENT))));
  QVERIFY(!QFile::exists(missing));
  QVERIFY(QDir(dir.path()).mkdir("folder.bmp"));
  QCOMPARE(failure(dir.filePath("folder.bmp")),
           QString("Cannot create file \"%1\". %2")
               .arg(dir.filePath("folder.bmp"), QString::fromLocal8Bit(std::strerror(EISDIR))));

  // An existing file is kept as it was when the save fails, and replaced without asking.
  for (const QString name : {"kept.xyz", "kept.bmp"}) {
    QFile old(dir.filePath(name));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // The failed save leaves the 3-byte file as it was. The bitmap save replaces its file with 54 +
  // 200 * 150 * 4 = 120054 bytes.
  QCOMPARE(failure(dir.filePath("kept.xyz")), QString("Saving bitmap failed."));
  QCOMPARE(QFileInfo(dir.filePath("kept.xyz")).size(), 3);
  QCOMPARE(failure(dir.filePath("kept.bmp")), QString("saved"));
  QCOMPARE(QFileInfo(dir.filePath("kept.bmp")).size(), 54 + 200 * 150 * 4);
}

// QTEST_MAIN provides main, and the moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(LineChartTest)
#include "line_chart_test.moc"
