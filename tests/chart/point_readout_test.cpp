/*
 * Tests reading points back from a LineChart under the cursor. Sticks are found by column
 * distance, squares by what is drawn on top, and a cursor position is converted to axis
 * coordinates. Further tests cover the overlay marker, the pointer, click and leave signals, and
 * keyboard scroll and zoom compared against mouse drags, including how undo restores the saved
 * scales. PixelChart maps one axis unit to one plot pixel, so each test can name exact pixels.
 * Spies counts zoom, scroll and undo signals.
 */
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "chart/line_chart.h"
#include "support/mouse_input.h"

using nelvo::ChartAxisId;
using nelvo::ChartPointHit;
using nelvo::LineChart;
using nelvo::SeriesStyle;
using nelvo::testing::drag;
using nelvo::testing::sendMouse;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// A never-shown chart of 500 x 400, linear, one axis unit per plot pixel: x + 0.5 lies in the
// plot's pixel column x, y + 0.5 in its row y counted from the bottom. Series: 0 sticks (red),
// 1 points (blue), both listed in the legend.
struct PixelChart {
  PixelChart() {
    chart.resize(500, 400);
    chart.setLeftAxisLogarithmic(false);
    chart.addSeries(SeriesStyle::Sticks, kRed);
    chart.addSeries(SeriesStyle::Points, kBlue);
    chart.setLegendTitle("Data:");
    for (int s = 0; s < 2; ++s) {
      chart.setSeriesLegendText(s, s ? "points" : "sticks");
      chart.setSeriesListedInLegend(s, true);
    }
    // The limits change the labels and so the plot area: repeat until it settles.
    chart.renderImage();
    // area starts as an empty QRect, so the first pass always runs. Each pass sets the limits to
    // the current plot size in pixels. The loop ends once a render leaves the area unchanged, or
    // after four passes.
    for (int pass = 0; pass < 4 && area != chart.xAxis->axisRect()->rect(); ++pass) {
      area = chart.xAxis->axisRect()->rect();
      chart.setAxisLimits(ChartAxisId::Bottom, 0, area.width());
      chart.setAxisLimits(ChartAxisId::Left, 0, area.height());
      chart.renderImage();
    }
  }
  // The widget position of plot pixel (column, row from the bottom).
  QPoint at(int column, int row) const { return {area.left() + column, area.bottom() - row}; }
  // The hit's series and index, or (-1, -1).
  std::pair<int, qint64> hitAt(int column, int row) {
    const std::optional<ChartPointHit> hit = chart.nearestPoint(at(column, row));
    // Turning the optional into a pair lets QCOMPARE compare and print hits directly.
    return hit ? std::pair<int, qint64>(hit->series, hit->index) : std::pair<int, qint64>(-1, -1);
  }

  LineChart chart;
  // The plot rectangle in widget pixels as settled by the constructor; at() and the tests measure
  // from it.
  QRect area;
};

// A hit as PixelChart::hitAt() gives it.
std::pair<int, qint64> hitOf(int series, qint64 index) {
  return {series, index};
}
const std::pair<int, qint64> kNone = hitOf(-1, -1);

// The spies count only emissions after they are built, so tests create them once the chart is set
// up.
struct Spies {
  explicit Spies(LineChart& c)
      : zoomed(&c, &LineChart::zoomed),
        scrolled(&c, &LineChart::scrolled),
        undone(&c, &LineChart::zoomUndone) {}
  QSignalSpy zoomed, scrolled, undone;
};

}  // namespace

class PointReadoutTest : public QObject {
  Q_OBJECT

 private slots:
  void theNearestShowingStickWithinFourColumns_data();
  void theNearestShowingStickWithinFourColumns();
  void theTopmostSquareUnderTheCursor_data();
  void theTopmostSquareUnderTheCursor();
  void denseSquaresGiveTheLastFirstHitUnderTheCursor();
  void onlyDrawnSeriesCount();
  void cursorPositionInAxisCoordinates();
  void theMarkerRedrawsOnlyTheOverlay();
  void hoverAndClickSignals();
  void keyScrollIsTheRightDragsTwin();
  void keyZoomSavesTheScalesAsTheDragZoomDoes();
  void aPlottedRangeShownOnAFixedAxisKeepsTheUndo();
};

// Sticks sit in columns 100, 106 (hidden), 112, 120 (hidden) and 122.
void PointReadoutTest::theNearestShowingStickWithinFourColumns_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<qint64>("index");  // -1: none
  QTest::newRow("on the stick") << 100 << qint64(0);
  QTest::newRow("four columns right") << 104 << qint64(0);
  QTest::newRow("four columns left") << 96 << qint64(0);
  QTest::newRow("five columns left") << 95 << qint64(-1);
  // The hidden stick in column 106 is one column away and stick 0 is five away, so neither counts.
  QTest::newRow("only a hidden stick near") << 105 << qint64(-1);
  // Column 108 is eight from stick 0 and four from stick 2.
  QTest::newRow("the nearer of two") << 108 << qint64(2);
  // In column 116, stick 2 is four away and stick 4 six.
  QTest::newRow("four against six columns") << 116 << qint64(2);
  // Column 120 lies on the hidden stick. Stick 4 in column 122 is two away, nearer than stick 2 in
  // column 112.
  QTest::newRow("a hidden stick skipped") << 120 << qint64(4);
}

void PointReadoutTest::theNearestShowingStickWithinFourColumns() {
  QFETCH(int, column);
  QFETCH(qint64, index);
  PixelChart c;
  // Index 1 and 3 have the value 0: no pixel shows on the linear axis from 0.
  const double xs[] = {100.5, 106.0, 112.5, 120.5, 122.5};
  const double ys[] = {50, 0, 80, 0, 30};
  for (int i = 0; i < 5; ++i) c.chart.addPoint(0, xs[i], ys[i]);
  c.chart.renderImage();
  // Row 200 is above every stick's top (50, 80, 30), so only the column distance decides the hit.
  const std::optional<ChartPointHit> hit = c.chart.nearestPoint(c.at(column, 200));
  QCOMPARE(hit ? hit->index : -1, index);
  if (hit) {
    QCOMPARE(hit->series, 0);
    // The hit reports the point's data values, not its pixel.
    QCOMPARE(hit->x, xs[index]);
    QCOMPARE(hit->y, ys[index]);
  }
}

// Each square reaches four pixels from its centre pixel. Points 0 and 2 are at (100, 100), point 1
// at (100, 107) and point 3 at (106, 100).
void PointReadoutTest::theTopmostSquareUnderTheCursor_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("row");
  QTest::addColumn<qint64>("index");
  // Point 2 repeats point 0's pixel: it draws nothing over point 1.
  QTest::newRow("a repeated pixel keeps its first point") << 100 << 99 << qint64(0);
  // Row 103 lies in point 0's rows 96..104 and in point 1's rows 103..111; the later point is on
  // top.
  QTest::newRow("the later of one column on top") << 100 << 103 << qint64(1);
  // Column 103 lies in point 0's columns 96..104 and in point 3's columns 102..110.
  QTest::newRow("the later column on top") << 103 << 100 << qint64(3);
  QTest::newRow("only the last") << 108 << 100 << qint64(3);
  // Column 111 is one past point 3's last column, 110.
  QTest::newRow("beside all") << 111 << 100 << qint64(-1);
  // Row 112 is one above point 1's top row, 111.
  QTest::newRow("above all") << 100 << 112 << qint64(-1);
}

void PointReadoutTest::theTopmostSquareUnderTheCursor() {
  QFETCH(int, column);
  QFETCH(int, row);
  QFETCH(qint64, index);
  PixelChart c;
  c.chart.addPoint(1, 100.5, 100.5);
  c.chart.addPoint(1, 100.6, 107.5);
  c.chart.addPoint(1, 100.7, 100.2);
  c.chart.addPoint(1, 106.5, 100.5);
  c.chart.renderImage();
  QCOMPARE(c.hitAt(column, row), index < 0 ? kNone : hitOf(1, index));
}

// Thousands of points on a few pixels, each pixel hit many times: the answer is the point whose
// pixel, among those within 4 of the cursor, was first hit last.
void PointReadoutTest::denseSquaresGiveTheLastFirstHitUnderTheCursor() {
  PixelChart c;
  std::vector<QPoint> pixels;  // of each point, in index (x) order
  std::uint32_t random = 7;
  for (int column = 100; column < 120; ++column) {
    for (int k = 0; k < 300; ++k) {
      // A fixed linear congruential step gives the same positions on every run. The top four bits
      // of the 32-bit state pick the row offset.
      random = random * 1664525u + 1013904223u;
      pixels.emplace_back(column, 100 + static_cast<int>(random >> 28));  // rows 100 .. 115
      c.chart.addPoint(1, column + 0.5, pixels.back().y() + 0.5);
    }
  }
  c.chart.renderImage();
  // The cursor grid reaches past the data on every side, so some positions expect no hit.
  for (int column = 95; column < 125; column += 3) {
    for (int row = 96; row < 120; row += 2) {
      std::vector<QPoint> firstHits;
      qint64 expected = -1;
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        const QPoint p = pixels[i];
        // A point counts only if its pixel lies within four columns and four rows of the cursor.
        if (std::abs(p.x() - column) > 4 || std::abs(p.y() - row) > 4) continue;
        // A pixel already hit keeps its first point, since later points on it draw nothing new.
        if (std::find(firstHits.begin(), firstHits.end(), p) != firstHits.end()) continue;
        firstHits.push_back(p);
        // Points are scanned in index order, so the last newly hit pixel gives the expected
        // topmost point.
        expected = static_cast<qint64>(i);
      }
      QCOMPARE(c.hitAt(column, row), expected < 0 ? kNone : hitOf(1, expected));
    }
  }
}

void PointReadoutTest::onlyDrawnSeriesCount() {
  PixelChart c;
  c.chart.addPoint(0, 100.5, 300);
  c.chart.addPoint(1, 100.5, 100.5);
  c.chart.renderImage();
  QCOMPARE(c.hitAt(100, 100), hitOf(1, 0));  // the square before the stick
  c.chart.setSeriesTransparency(1, 100);     // dimmed
  // At full transparency the squares drop out, and the tall stick in the same column is found.
  QCOMPARE(c.hitAt(100, 100), hitOf(0, 0));
  // At 40 the series still counts.
  c.chart.setSeriesTransparency(1, 40);
  QCOMPARE(c.hitAt(100, 100), hitOf(1, 0));
  c.chart.setSeriesListedInLegend(1, false);
  c.chart.setSeriesListedInLegend(0, false);
  // With neither series listed in the legend, nothing is hit.
  QCOMPARE(c.hitAt(100, 100), kNone);
  // A position outside the plot rectangle gives no hit.
  QVERIFY(!c.chart.nearestPoint(c.area.topLeft() - QPoint(1, 1)));
}

void PointReadoutTest::cursorPositionInAxisCoordinates() {
  PixelChart c;
  const std::optional<QPointF> inside = c.chart.axisCoordinatesAt(c.at(120, 30));
  QVERIFY(inside);
  // The x coordinate comes straight from the bottom axis's pixel-to-coordinate conversion. With
  // one unit per pixel, both coordinates land within one unit of the plot pixel.
  QCOMPARE(inside->x(), c.chart.xAxis->pixelToCoord(c.at(120, 30).x()));
  QVERIFY(std::abs(inside->x() - 120) <= 1);
  QVERIFY(std::abs(inside->y() - 30) <= 1);
  // (2, 2) lies in the widget margin, and one row below the plot's bottom edge is outside as well.
  QVERIFY(!c.chart.axisCoordinatesAt(QPoint(2, 2)));
  QVERIFY(!c.chart.axisCoordinatesAt(c.area.bottomRight() + QPoint(0, 1)));
}

void PointReadoutTest::theMarkerRedrawsOnlyTheOverlay() {
  PixelChart c;
  c.chart.addPoint(1, 200.5, 200.5);
  c.chart.replot();
  // The spy starts after the first replot, so only later full replots are counted.
  QSignalSpy replots(&c.chart, &QCustomPlot::afterReplot);
  QVERIFY(!c.chart.isMarkerShown());
  c.chart.showMarker(200.5, 200.5);
  QVERIFY(c.chart.isMarkerShown());
  // Showing the marker causes no full replot.
  QCOMPARE(replots.count(), 0);
  QImage image = c.chart.renderImage();
  // A black ring just outside the blue square.
  const QPoint centre = c.at(200, 200);
  // Counts dark pixels five to eight pixels from the centre, measured by the larger of the two
  // offsets; the square itself reaches only four.
  int ring = 0;
  for (int dx = -8; dx <= 8; ++dx)
    for (int dy = -8; dy <= 8; ++dy)
      if (std::max(std::abs(dx), std::abs(dy)) >= 5)
        ring += image.pixelColor(centre + QPoint(dx, dy)).lightness() < 100;
  QVERIFY2(ring > 20, qPrintable(QString::number(ring)));
  QCOMPARE(image.pixelColor(centre), kBlue);
  c.chart.hideMarker();
  image = c.chart.renderImage();
  QVERIFY(!c.chart.isMarkerShown());
  // Six rows below the centre, inside the ring's band, the background is white again.
  QCOMPARE(image.pixelColor(centre + QPoint(0, 6)), QColor(Qt::white));
}

void PointReadoutTest::hoverAndClickSignals() {
  PixelChart c;
  QSignalSpy moved(&c.chart, &LineChart::pointerMoved);
  QSignalSpy left(&c.chart, &LineChart::pointerLeft);
  QSignalSpy clicked(&c.chart, &LineChart::plotClicked);
  Spies spies(c.chart);
  const QPoint p = c.at(100, 100);
  sendMouse(c.chart, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p);
  QCOMPARE(moved.count(), 1);
  QCOMPARE(moved.at(0).at(0).toPoint(), p);
  // A one-pixel drag counts as a click whether or not zoom is allowed, and the click reports the
  // release position.
  for (bool allowed : {true, false}) {
    c.chart.setZoomAllowed(allowed);
    drag(c.chart, Qt::LeftButton, p, p + QPoint(1, 1));
  }
  QCOMPARE(clicked.count(), 2);
  QCOMPARE(clicked.at(0).at(0).toPoint(), p + QPoint(1, 1));
  drag(c.chart, Qt::LeftButton, p, p + QPoint(40, 40));  // a drag, not a click
  // A right-button press and release, and a press and release on the legend's second item, add no
  // plot click.
  drag(c.chart, Qt::RightButton, p, p);
  sendMouse(c.chart, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
            c.chart.legend->item(1)->rect().center());
  sendMouse(c.chart, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
            c.chart.legend->item(1)->rect().center());
  QCOMPARE(clicked.count(), 2);
  QCOMPARE(spies.zoomed.count(), 0);  // the 40-pixel drag ran while zoom was not allowed
  // A Leave event emits pointerLeft once.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&c.chart, &leave);
  QCOMPARE(left.count(), 1);
}

// Two identical charts: one is scrolled by key, the other by a right-button drag of a tenth of the
// plot width.
void PointReadoutTest::keyScrollIsTheRightDragsTwin() {
  PixelChart key;
  PixelChart mouse;
  for (PixelChart* c : {&key, &mouse}) {
    c->chart.setAxisAutomatic(ChartAxisId::Bottom, true, true);
    c->chart.setAxisAutomatic(ChartAxisId::Left, true, true);
    for (int i = 0; i <= 100; ++i) c->chart.addPoint(1, i, i);
    c->chart.replot();
  }
  QCOMPARE(key.area, mouse.area);
  Spies keySpies(key.chart);
  Spies mouseSpies(mouse.chart);
  const QCPRange before = key.chart.xAxis->range();
  const int pixels = mouse.area.width() / 10;
  // The key scroll takes a fraction of the plot width, here pixels divided by width.
  key.chart.scrollBottomAxis(double(pixels) / key.area.width());
  const QPoint centre = mouse.area.center();
  // Dragging left by the same pixel count must move the view right by the same amount.
  drag(mouse.chart, Qt::RightButton, centre, centre - QPoint(pixels, 0));
  QCOMPARE(keySpies.scrolled.count(), 1);
  QCOMPARE(mouseSpies.scrolled.count(), 1);
  // The minimum moves by the fraction times the visible span.
  QCOMPARE(key.chart.axisMinimum(ChartAxisId::Bottom),
           before.lower + double(pixels) / key.area.width() * before.size());
  QCOMPARE(key.chart.axisMinimum(ChartAxisId::Bottom),
           mouse.chart.axisMinimum(ChartAxisId::Bottom));
  QCOMPARE(key.chart.axisMaximum(ChartAxisId::Bottom),
           mouse.chart.axisMaximum(ChartAxisId::Bottom));
  // The left axis range and every automatic flag end up alike on both charts.
  QCOMPARE(key.chart.yAxis->range(), mouse.chart.yAxis->range());
  for (ChartAxisId axis : {ChartAxisId::Bottom, ChartAxisId::Left})
    QCOMPARE(key.chart.isAxisMinimumAutomatic(axis), mouse.chart.isAxisMinimumAutomatic(axis));
  // A second scroll followed by one undo returns to the range saved before the first scroll, with
  // the maximum automatic again.
  key.chart.scrollBottomAxis(-0.2);
  key.chart.undoZoom();
  QCOMPARE(key.chart.xAxis->range(), before);
  QVERIFY(key.chart.isAxisMaximumAutomatic(ChartAxisId::Bottom));
}

void PointReadoutTest::keyZoomSavesTheScalesAsTheDragZoomDoes() {
  PixelChart c;
  c.chart.setAxisAutomatic(ChartAxisId::Bottom, true, true);
  c.chart.setAxisAutomatic(ChartAxisId::Left, true, true);
  for (int i = 0; i <= 100; ++i) c.chart.addPoint(1, i, i);
  c.chart.replot();
  Spies spies(c.chart);
  QSignalSpy replots(&c.chart, &QCustomPlot::afterReplot);
  // A factor of 2 halves the visible span about its centre, so 0..100 becomes 25..75, in a single
  // replot.
  QVERIFY(c.chart.zoomBottomAxis(2));
  QCOMPARE(spies.zoomed.count(), 1);
  QCOMPARE(replots.count(), 1);
  QCOMPARE(c.chart.xAxis->range(), QCPRange(25, 75));
  // Only the bottom axis turns manual; the left axis keeps its automatic minimum.
  QVERIFY(!c.chart.isAxisMinimumAutomatic(ChartAxisId::Bottom));
  QVERIFY(c.chart.isAxisMinimumAutomatic(ChartAxisId::Left));
  // A factor of 0.5 doubles the span: 25..75 gives 0..100, then -50..150.
  QVERIFY(c.chart.zoomBottomAxis(0.5));
  QCOMPARE(c.chart.xAxis->range(), QCPRange(0, 100));
  QVERIFY(c.chart.zoomBottomAxis(0.5));
  QCOMPARE(c.chart.xAxis->range(), QCPRange(-50, 150));
  c.chart.undoZoom();  // back to the scales saved before the first zoom
  QCOMPARE(spies.undone.count(), 1);
  QVERIFY(c.chart.isAxisMinimumAutomatic(ChartAxisId::Bottom));
  QCOMPARE(c.chart.xAxis->range(), QCPRange(0, 100));

  c.chart.setZoomAllowed(false);
  // Refused calls return false and emit no zoomed signal. The count stays at the three successful
  // zooms, and the range is left as it was.
  QVERIFY(!c.chart.zoomBottomAxis(2));
  c.chart.setZoomAllowed(true);
  QVERIFY(!c.chart.zoomBottomAxis(0));
  QVERIFY(!c.chart.zoomBottomAxis(std::numeric_limits<double>::infinity()));
  QCOMPARE(spies.zoomed.count(), 3);
  QCOMPARE(c.chart.xAxis->range(), QCPRange(0, 100));
}

// Reproduces a plot after a zoom that showed none of the plotted lines until UndoZoom.
void PointReadoutTest::aPlottedRangeShownOnAFixedAxisKeepsTheUndo() {
  PixelChart c;
  c.chart.setAxisAutomatic(ChartAxisId::Bottom, true, true);
  for (int i = 0; i <= 100; ++i) c.chart.addPoint(1, i, i);
  c.chart.replot();
  Spies spies(c.chart);
  // The zoom leaves the bottom axis manual and saves the automatic scales for undo.
  c.chart.zoomBottomAxis(4);
  c.chart.clearSeries(1);
  for (int i = 1050; i <= 1051; ++i) c.chart.addPoint(1, i, 5);  // a new plot, out of view
  c.chart.showBottomRange(1050, 1051);
  c.chart.replot();
  QCOMPARE(c.chart.xAxis->range(), QCPRange(1050, 1051));
  // Only the zoom emitted a signal; showBottomRange emits none of the three.
  QCOMPARE(spies.zoomed.count() + spies.scrolled.count() + spies.undone.count(), 1);
  // Undo still returns to the scales saved at the zoom, so the axis is automatic and spans the new
  // points.
  c.chart.undoZoom();
  QVERIFY(c.chart.isAxisMinimumAutomatic(ChartAxisId::Bottom));
  QCOMPARE(c.chart.xAxis->range(), QCPRange(1050, 1051));  // automatic: the plotted points

  c.chart.clearSeries(1);
  c.chart.addPoint(1, 5, 5);
  c.chart.addPoint(1, 7, 5);
  c.chart.showBottomRange(0, 1000);  // an automatic axis follows its points instead
  c.chart.replot();
  // The automatic range hugs the points at 5 and 7 with no margin.
  QCOMPARE(c.chart.xAxis->range(), QCPRange(5, 7));
}

// Creates the application and runs each private slot as a test.
QTEST_MAIN(PointReadoutTest)
#include "point_readout_test.moc"
