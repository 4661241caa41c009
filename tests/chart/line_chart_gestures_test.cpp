// The mouse on the chart: zoom, undo, scroll, the wheel and presses on the legend.
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "chart/line_chart.h"
#include "chart_pixels.h"
#include "support/mouse_input.h"

using nelvo::ChartAxisId;
using nelvo::LineChart;
using nelvo::SeriesStyle;
using nelvo::testing::kBlue;
using nelvo::testing::kRed;
using nelvo::testing::plotArea;

namespace {

using nelvo::testing::drag;
using nelvo::testing::sendMouse;
using nelvo::testing::turnWheel;

// A never-shown chart of 500 x 400 with one linear points series over x 0..100, y 0..50, laid
// out by a replot.
std::unique_ptr<LineChart> gestureChart() {
  // The replot has to come last, because plotArea and pixelToCoord read the layout it makes, and
  // every test takes its pixel positions from them before it sends any event.
  auto chart = std::make_unique<LineChart>();
  chart->resize(500, 400);
  // A linear left axis makes a pixel shift equal to a fixed shift in value, and the scroll and
  // wheel tests compute their expected limits that way.
  chart->setLeftAxisLogarithmic(false);
  const int s = chart->addSeries(SeriesStyle::Points, kBlue);
  for (int i = 0; i <= 100; ++i) chart->addPoint(s, i, i / 2.0);
  chart->replot();
  return chart;
}

// Counts every emission of the chart's four gesture signals. Each test builds it after its own
// setup, so the counts hold only what the gestures raise.
struct Spies {
  explicit Spies(LineChart& c)
      : zoomed(&c, &LineChart::zoomed),
        scrolled(&c, &LineChart::scrolled),
        undone(&c, &LineChart::zoomUndone),
        legend(&c, &LineChart::legendItemPressed) {}
  QSignalSpy zoomed, scrolled, undone, legend;
};

}  // namespace

// Each slot sends mouse or wheel events to a chart that is never shown. It then checks the signals
// raised, the axis limits and whether each limit is still automatic.
class LineChartGesturesTest : public QObject {
  Q_OBJECT

 private slots:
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
};

void LineChartGesturesTest::zoomToTheRightSetsTheRectangle() {
  auto chart = gestureChart();
  Spies spies(*chart);
  const QRect area = plotArea(*chart);
  const QPointF from(area.left() + 40, area.top() + 30);
  const QPointF to(area.left() + 200, area.top() + 150);
  // Pixel rows grow downward, so the release point, lower on screen, gives the left axis its lower
  // limit and the press point gives its upper one.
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
  // Zooming turns the automatic limits off, which is what keeps the replot below from recomputing
  // them.
  QVERIFY(!chart->isAxisMinimumAutomatic(ChartAxisId::Bottom));
  QVERIFY(!chart->isAxisMaximumAutomatic(ChartAxisId::Left));
  chart->replot();  // zoomed limits survive the automatic scaling
  QCOMPARE(chart->axisMaximum(ChartAxisId::Bottom), bottom.upper);
}

// The silver rubber band shows only while the button is down and only when zooming is allowed. The
// sampled pixel lies on its top edge, 60 pixels right of the press.
void LineChartGesturesTest::zoomRectangleShowsWhileDragging() {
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
    // After the release the band is gone in both cases.
    QVERIFY(chart->renderImage().pixelColor(onTopEdge) != silver);
  }
}

// A drag acts only when it moves at least 17 pixels both across and vertically, so 16 in either
// direction does nothing. A rightward drag zooms whether it goes up or down, and a leftward one
// undoes.
void LineChartGesturesTest::dragThreshold_data() {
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

void LineChartGesturesTest::dragThreshold() {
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
  // An ignored drag leaves the automatic limits on, and an undo turns them back on. So the bottom
  // minimum is automatic exactly when no zoom happened.
  QCOMPARE(chart->isAxisMinimumAutomatic(ChartAxisId::Bottom), zooms == 0);
}

// Only the first zoom stores the scales. A leftward drag after two zooms therefore returns
// straight to the ranges from before both, with automatic scaling back on.
void LineChartGesturesTest::dragToTheLeftUndoesTheFirstSavedScales() {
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

// With zooming off, left drags in either direction change nothing and raise nothing, while a right
// drag still scrolls. A direct undoZoom then signals and returns to the range from before the
// scroll.
void LineChartGesturesTest::zoomNotAllowedLeavesScrollingAvailable() {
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

// The content follows the mouse. Moving right 30 pixels lowers both bottom limits by 30 pixels'
// worth of value, and moving down 20 raises both left limits. Over 0..100 on a 400-pixel-wide
// plot, dx would be 30 / 400 * 100 = 7.5.
void LineChartGesturesTest::rightDragScrollsWithTheMouse() {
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
  QCOMPARE(spies.scrolled.count(), 2);  // the move that changed nothing raised nothing
  sendMouse(*chart, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton,
            start + QPointF(30, 20));
  // The release scrolls no further.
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

// On a logarithmic axis a scroll multiplies both limits by one factor. On a 320-pixel-high plot,
// moving down 40 pixels over 1..1e4 gives 1e4^(40/320) = 10^0.5, about 3.16, so the range becomes
// about 3.16..31623.
void LineChartGesturesTest::rightDragScrollsALogarithmicAxisByFactors() {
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

// A turn of 2 shifts the left axis by 6 percent of its span and leaves the bottom axis and its
// automatic limits alone. It raises none of the gesture signals.
void LineChartGesturesTest::wheelShiftsOnlyTheValueAxis() {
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
  // On the logarithmic axis the shift is measured in decades. 1..1e4 spans four, 3 percent per
  // unit of turn gives 0.12, so the minimum falls from 1 to 10^-0.12.
  turnWheel(*chart, plotArea(*chart).center(), -1);
  QCOMPARE(chart->axisMinimum(ChartAxisId::Left), std::pow(10.0, -0.12));
  chart->undoZoom();  // the wheel saved the scales before its first step
  // The undo keeps the logarithmic scale type and only returns the left limits to automatic.
  QCOMPARE(chart->yAxis->scaleType(), QCPAxis::stLogarithmic);
  QVERIFY(chart->isAxisMinimumAutomatic(ChartAxisId::Left));
}

// The five scroll signals match drag's last argument. The undo restores automatic limits rather
// than fixed values, so the bottom axis now reaches the new point at x = 200.
void LineChartGesturesTest::undoAfterScrollRestoresAutomaticScaling() {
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

// Setting limits directly stores nothing to undo. Both calls therefore leave 10..20 in place, yet
// each one emits zoomUndone.
void LineChartGesturesTest::undoWithNothingSavedStillSignals() {
  auto chart = gestureChart();
  Spies spies(*chart);
  chart->setAxisLimits(ChartAxisId::Bottom, 10, 20);
  chart->undoZoom();
  chart->undoZoom();
  QCOMPARE(spies.undone.count(), 2);
  QCOMPARE(chart->xAxis->range(), QCPRange(10, 20));
}

// Legend item 0 is the title and item 1 is the row of series 0. A press on that row emits index 0
// for each of the three buttons, and the move and release inside the plot start no zoom or scroll.
void LineChartGesturesTest::legendPressEmitsTheItemAndStartsNoZoom() {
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

// QTEST_MAIN provides main, and the moc include supplies the meta-object code that Q_OBJECT needs
// for a class defined in a .cpp file.
QTEST_MAIN(LineChartGesturesTest)
#include "line_chart_gestures_test.moc"
