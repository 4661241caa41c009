// The plot's scan in the window: the window answers meanwhile with the scan's
// controls disabled, a cancel keeps what was found, and an error ends as it
// always did.
#include <QtTest>

#include "viewer_fixture.h"

namespace nelvo {

using testing::Line;
using testing::Viewer;

namespace {

using testing::manyLines;

constexpr int kLines = 10 * 16384;  // ten of the scan's blocks

// The controls a running scan reads or that would start other work.
QList<QWidget*> scanControls(TForm1& form) {
  return {form.Edit1,  form.Edit2,     form.H2O,           form.CO2,
          form.O3,     form.ComboBox1, form.btPlot,        form.btSave,
          form.btOpen, form.Chart1,    form.AxisEdgeFixed, form.AxisEdgeWeakest};
}

}  // namespace

class WindowScanTest : public QObject {
  Q_OBJECT

 private slots:
  void aCancelledPlotKeepsTheLinesFoundAndTheWindowAnswersMeanwhile() {
    Viewer viewer(manyLines(kLines));
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();  // a first plot shows the save button
    QCOMPARE(form.countProcessed, kLines);

    // The click comes right after the plot has started its worker, before the
    // window's event loop runs again. The worker checks for a cancel after
    // each block, so the first block is always found; but a machine busy
    // elsewhere may leave the window's thread waiting until the worker has
    // read all ten blocks, and a plot that ended so is tried again.
    QList<bool> enabledDuringScan;
    for (int attempt = 0; attempt < 5 && form.countProcessed == kLines; ++attempt) {
      form.ActionPlotSticks->trigger();
      QVERIFY(form.isScanning());
      enabledDuringScan.clear();
      for (QWidget* control : scanControls(form)) enabledDuringScan << control->isEnabled();
      form.Status->cancelButton()->click();
      QVERIFY(QTest::qWaitFor([&] { return !form.isScanning(); }, 120000));
    }
    QCOMPARE(enabledDuringScan, QList<bool>(scanControls(form).size(), false));
    for (QWidget* control : scanControls(form)) QVERIFY(control->isEnabled());

    QVERIFY2(form.countProcessed > 0 && form.countProcessed < kLines,
             qPrintable(QString::number(form.countProcessed)));
    QCOMPARE(viewer.points(form.BarSeries[0]), form.countProcessed);
    QCOMPARE(form.Chart1->titleLine(1), QStringLiteral("H2O : %1 lines").arg(form.countProcessed));
    QVERIFY(viewer.prompts.errors.isEmpty());
    QVERIFY(!form.Status->isProgressShown());
  }

  void anErrorInALaterBlockEndsInTheErrorBoxKeepingTheLinesBefore() {
    constexpr int kBad = 3 * 16384 + 100;
    Viewer viewer(manyLines(kLines, kBad));
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    form.Edit2->setText("1e9");
    viewer.plot();
    QCOMPARE(viewer.prompts.errors,
             QStringList{"'      10O0.5' is not a valid floating point value."});
    QCOMPARE(viewer.points(form.BarSeries[0]), kBad);
    QCOMPARE(form.countProcessed, 0);
    QCOMPARE(form.Chart1->titleLine(1), QString());
    for (QWidget* control : scanControls(form)) QVERIFY(control->isEnabled());
  }

  // The window's scan without the worker (PlotSticks): it adds to what the
  // series holds, and a failing line leaves the lines before it added.
  void plotSticksAddsToTheSeriesUpToAFailingLine() {
    constexpr int kBad = 2 * 16384 + 7;  // wavenumber 1327.07, in the third block
    Viewer viewer(manyLines(kLines, kBad));
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    constexpr int kUpTo1100 = 10001;  // 1000.00 .. 1100.00
    QCOMPARE(form.PlotSticks(1000, 1100), std::int64_t{kUpTo1100});
    QCOMPARE(form.PlotSticks(1000, 1100), std::int64_t{kUpTo1100});
    QCOMPARE(viewer.points(form.BarSeries[0]), 2 * kUpTo1100);
    bool failed = false;
    try {
      form.PlotSticks(1000, 1e9);
    } catch (...) {
      failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(viewer.points(form.BarSeries[0]), 2 * kUpTo1100 + kBad);
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::WindowScanTest)
#include "window_scan_test.moc"
