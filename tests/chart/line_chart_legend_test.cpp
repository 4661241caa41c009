// The title and the legend: the room they take and which item lies under a point.
#include <QTest>

#include "chart/line_chart.h"
#include "chart_pixels.h"

using nelvo::LineChart;
using nelvo::SeriesStyle;
using nelvo::testing::kRed;
using nelvo::testing::plotArea;

class LineChartLegendTest : public QObject {
  Q_OBJECT

 private slots:
  void titleAndLegendTakeRoomOnlyWhenShown();
  void legendHitTest();
};

// The plot area gives up height at the top for each visible title line and width for a shown
// legend. It gets all of that room back when the title is hidden or the legend allows no rows.
void LineChartLegendTest::titleAndLegendTakeRoomOnlyWhenShown() {
  LineChart chart;
  chart.resize(400, 300);
  const int s = chart.addSeries(SeriesStyle::Sticks, kRed);
  chart.addPoint(s, 1, 10);
  chart.setTitleLine(0, "NELVO Spectroscopic Database");
  chart.setTitleVisible(false);
  // renderImage lays the chart out, so plotArea reflects each change only after it.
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
  chart.setLegendMaxRows(0);
  chart.renderImage();
  QCOMPARE(plotArea(chart).width(), bare.width());
}

// Legend rows follow series order and stop at the maximum row count. legendItemAt returns the
// row's index, and -1 for the title, for the plot and while nothing is listed.
void LineChartLegendTest::legendHitTest() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLegendTitle("Data:");
  const char* names[] = {"H2O", "CO2", "O3"};
  // Six series alternate sticks and points, and each pair shares a name, so series 1 is H2O while
  // series 4 and 5 are O3.
  for (int i = 0; i < 6; ++i) {
    chart.addSeries(i % 2 ? SeriesStyle::Points : SeriesStyle::Sticks, kRed);
    chart.setSeriesLegendText(i, names[i / 2]);
  }
  QCOMPARE(chart.legendItemAt(QPoint(390, 20)), -1);  // no legend yet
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
  QCOMPARE(chart.legendItemAt(chart.legend->item(0)->rect().center()), -1);
  QCOMPARE(chart.legendItemAt(plotArea(chart).center()), -1);
}

QTEST_MAIN(LineChartLegendTest)
#include "line_chart_legend_test.moc"
