// The plot without a window: the scan on its worker keeps what it found when
// cancelled or failing, and the plot procedure adds to a bare chart's series up
// to a failing line.
#include "plot/plot_scan.h"

#include <QSignalSpy>
#include <QtTest>

#include "plot/line_list_plot.h"
#include "support/line_list_fixture.h"

namespace nelvo {

namespace {

using testing::manyLines;

constexpr int kLines = 10 * 16384;  // ten of the scan's blocks

ScanRequest everyIntensity(double upper = 1e9) {
  return {0.0, upper, ScanQuantity::Intensities, {true, true, true}, 1.0};
}

std::int64_t filledPoints(PlotScan& scan) {
  std::int64_t points = 0;
  for (const SeriesFill& fill : scan.fills()) points += fill.points().size();
  return points;
}

// Starts scan and waits for its ended().
bool runToEnd(PlotScan& scan) {
  QSignalSpy ended(&scan, &PlotScan::ended);
  scan.start();
  return ended.wait(60000) && ended.size() == 1 && !scan.isRunning();
}

}  // namespace

class PlotScanTest : public QObject {
  Q_OBJECT

 private slots:
  void aCompletedScanFillsEveryLineAndCountsThoseBelow() {
    testing::TempDir dir;
    // 0.1234E-19 times 1e20 is 1.234: every line lies below 2, none below 1.
    const std::string path = dir.write("lines.reduced", manyLines(kLines));
    for (const auto& [countBelow, below] : {std::pair{2.0, kLines}, std::pair{1.0, 0}}) {
      ScanRequest request = everyIntensity();
      request.scale = 1e20;
      PlotScan scan(path, request, countBelow);
      QVERIFY(runToEnd(scan));
      QVERIFY(!scan.error());
      QVERIFY(!scan.wasCancelled());
      QCOMPARE(scan.delivered(), kLines);
      QCOMPARE(scan.deliveredBelow(), below);
      QCOMPARE(scan.fills()[0].points().size(), kLines);
      QCOMPARE(scan.progress(), 1.0);
    }
  }

  void aCancelledScanKeepsTheLinesFound() {
    testing::TempDir dir;
    PlotScan scan(dir.write("lines.reduced", manyLines(kLines)), everyIntensity());
    scan.cancel();  // before the first block has passed
    QVERIFY(runToEnd(scan));
    QVERIFY(scan.wasCancelled());
    QVERIFY(!scan.error());
    QVERIFY2(scan.delivered() < kLines, qPrintable(QString::number(scan.delivered())));
    QCOMPARE(filledPoints(scan), scan.delivered());
  }

  void anErrorInALaterBlockKeepsTheLinesBefore() {
    constexpr int kBad = 3 * 16384 + 100;
    testing::TempDir dir;
    PlotScan scan(dir.write("lines.reduced", manyLines(kLines, kBad)), everyIntensity());
    QVERIFY(runToEnd(scan));
    QVERIFY(scan.error());
    QVERIFY(!scan.wasCancelled());
    QCOMPARE(scan.delivered(), kBad);
    QCOMPARE(filledPoints(scan), kBad);
  }

  // The scan that adds to the series on the chart's thread (the plot
  // procedure's): it adds to what the series holds, and a failing line leaves
  // the lines before it added.
  void theWindowFreeScanAddsToTheSeriesUpToAFailingLine() {
    constexpr int kBad = 2 * 16384 + 7;  // wavenumber 1327.07, in the third block
    testing::TempDir dir;
    const std::string path = dir.write("lines.reduced", manyLines(kLines, kBad));
    LineChart chart;
    LineListPlot plot(chart);
    const int sticks = plot.barSeries()[0];
    constexpr int kUpTo1100 = 10001;  // 1000.00 .. 1100.00
    QCOMPARE(plot.scanIntoSeries(path, everyIntensity(1100)), std::int64_t{kUpTo1100});
    QCOMPARE(plot.scanIntoSeries(path, everyIntensity(1100)), std::int64_t{kUpTo1100});
    QCOMPARE(chart.pointCount(sticks), 2 * kUpTo1100);
    QVERIFY_THROWS_EXCEPTION(std::exception, plot.scanIntoSeries(path, everyIntensity()));
    QCOMPARE(chart.pointCount(sticks), 2 * kUpTo1100 + kBad);
  }

  // A molecule beyond the three gets its two series after the six, once; the
  // refresh lists them by name and their points go to them.
  void aMoleculeBeyondTheThreeGetsTwoSeriesOfItsOwn() {
    LineChart chart;
    LineListPlot plot(chart);
    QCOMPARE(chart.seriesCount(), 6);
    QCOMPARE(plot.barSeries()[5], -1);
    QVERIFY(plot.addMolecule(6));
    QVERIFY(!plot.addMolecule(6));
    QVERIFY(plot.hasMolecule(6) && !plot.hasMolecule(5));
    QCOMPARE(chart.seriesCount(), 8);
    QCOMPARE(plot.barSeries()[5], 6);
    QCOMPARE(plot.dotSeries()[5], 7);

    MoleculeSelection ticked{};
    ticked[5] = true;
    plot.applyViewState(refreshViewState({ticked, PlotQuantity::Intensities, false, 0}));
    QVERIFY(chart.isSeriesListedInLegend(6));
    QVERIFY(!chart.isSeriesListedInLegend(0));
    QCOMPARE(chart.seriesLegendText(6), QStringLiteral("CH4"));
    QCOMPARE(chart.legendMaxRows(), 1);

    MoleculeFills fills;
    fills[5].add(2000.0, 3.0);
    fills[0].add(2001.0, 4.0);
    plot.beginPlot();
    plot.adoptFills(ScanQuantity::Intensities, fills);
    QCOMPARE(chart.pointCount(6), std::int64_t{1});
    QCOMPARE(chart.pointCount(0), std::int64_t{1});
    plot.finishPlot({0.0, 1e9, ScanQuantity::Intensities, ticked, 1.0}, 1);
    QCOMPARE(chart.titleLine(1), QStringLiteral("CH4 : 1 lines"));
    plot.beginPlot();
    QCOMPARE(chart.pointCount(6), std::int64_t{0});
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::PlotScanTest)
#include "plot_scan_test.moc"
