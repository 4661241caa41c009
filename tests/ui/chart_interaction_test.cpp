// Zoom, scroll, undo, axis labels, legend toggling, saving and the converter
// button, driven through the window with scripted prompts.
#include <QFile>
#include <QImage>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "support/mouse_input.h"
#include "viewer/range_field.h"
#include "viewer_fixture.h"

namespace nelvo {

using testing::drag;
using testing::press;
using testing::readFile;
using testing::TempDir;
using testing::Viewer;

namespace {

// The chart's axis rectangle in widget pixels; gestures are aimed inside it so they land on the
// plot rather than on the axes or the legend.
QRect plotArea(const TForm1& form) {
  return form.Chart1->axisRect()->rect();
}

// A point of the plot area at fractions of its width and height.
QPointF inPlot(const TForm1& form, double fx, double fy) {
  // For example, with a plot area whose left edge is at 50 and whose width is 600, fx = 0.3 gives
  // x = 50 + 0.3 × 600 = 230; fy works the same way from the top edge.
  const QRect area = plotArea(form);
  return {area.left() + fx * area.width(), area.top() + fy * area.height()};
}

// A widget position on legend item `item`, found with the chart's own hit test.
std::optional<QPoint> legendItemPosition(const LineChart& chart, int item) {
  // Scans the right half of the chart in 2-pixel steps, row by row from the top, and returns the
  // first pixel the chart reports as on `item`; it finds only items drawn in that half. It gives
  // nullopt when no scanned pixel hits the item.
  for (int y = 0; y < chart.height(); y += 2) {
    for (int x = chart.width() / 2; x < chart.width(); x += 2) {
      if (chart.legendItemAt({x, y}) == item) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// A viewer with all lines of H2O and O3 plotted as intensities.
struct PlottedViewer : Viewer {
  // Replots straight after the plot so that the axis rectangle and the coordinate mapping match
  // what is drawn before any gesture position is computed from them.
  PlottedViewer() {
    tick({form().H2O, form().O3});
    plot();
    form().Chart1->replot();
  }
  // Both range fields as one string, such as "1000.5..1004.5", so a test can check them in one
  // comparison.
  QString fields() { return form().Edit1->text() + ".." + form().Edit2->text(); }
  // The bottom axis's maximum when `maximum` is true, otherwise its minimum.
  double bottom(bool maximum) {
    return maximum ? form().Chart1->axisMaximum(ChartAxisId::Bottom)
                   : form().Chart1->axisMinimum(ChartAxisId::Bottom);
  }
};

}  // namespace

class ChartInteractionTest : public QObject {
  Q_OBJECT

 private slots:
  // A left drag from upper left to lower right zooms: bZoom is set and both fields take
  // rangeFieldText of the new bottom-axis limits.
  void zoomWritesTheRangeAndUndoRestoresTheLastPlot() {
    PlottedViewer viewer;
    TForm1& form = viewer.form();
    drag(*form.Chart1, Qt::LeftButton, inPlot(form, 0.3, 0.2), inPlot(form, 0.6, 0.8));
    QVERIFY(form.bZoom);
    QCOMPARE(viewer.fields(), QString::fromStdString(rangeFieldText(viewer.bottom(false)) + ".." +
                                                     rangeFieldText(viewer.bottom(true))));
    // If the axis spans 1000.5..1004.5, a drag over 30% to 60% of the width gives 1000.5 + 0.3 × 4
    // = 1001.7 to 1000.5 + 0.6 × 4 = 1002.9, inside these bounds.
    QVERIFY(viewer.bottom(false) > 1001.5 && viewer.bottom(true) < 1003.5);
    // The undo button's visibility is checked only after ActionList1Update has run.
    form.ActionList1Update();
    QVERIFY(form.btUndoZoom->isVisible());

    // Plotting after a zoom rescans the zoomed range and keeps the bottom axis.
    const double zoomedMinimum = viewer.bottom(false);
    viewer.plot();
    QCOMPARE(form.countProcessed, 1);  // O3 at 1002.5 only
    QCOMPARE(viewer.bottom(false), zoomedMinimum);

    // Undo clears bZoom and writes WvMin and WvMax back into the fields.
    form.btUndoZoom->click();
    QVERIFY(!form.bZoom);
    QCOMPARE(viewer.fields(), QString::fromStdString(rangeFieldText(form.WvMin) + ".." +
                                                     rangeFieldText(form.WvMax)));
    form.ActionList1Update();
    QVERIFY(!form.btUndoZoom->isVisible());
  }

  // A second drag from right to left undoes the first one's zoom and puts back the plotted range.
  void aDragToTheLeftUndoesAndZoomingCanBeSwitchedOff() {
    PlottedViewer viewer;
    TForm1& form = viewer.form();
    drag(*form.Chart1, Qt::LeftButton, inPlot(form, 0.25, 0.2), inPlot(form, 0.75, 0.8));
    drag(*form.Chart1, Qt::LeftButton, inPlot(form, 0.75, 0.2), inPlot(form, 0.25, 0.8));
    QVERIFY(!form.bZoom);
    QCOMPARE(viewer.fields(), QStringLiteral("1000.5..1004.5"));

    // With countProcessed at 400000 and the actions updated, the same left drag no longer zooms:
    // bZoom stays false and the fields keep their text.
    form.countProcessed = 400000;
    form.ActionList1Update();
    drag(*form.Chart1, Qt::LeftButton, inPlot(form, 0.25, 0.2), inPlot(form, 0.75, 0.8));
    QVERIFY(!form.bZoom);
    QCOMPARE(viewer.fields(), QStringLiteral("1000.5..1004.5"));
  }

  // A right drag from 60% to 40% of the width scrolls: the content moves left, so the bottom
  // minimum rises, and bZoom stays false, which keeps the undo button hidden.
  void scrollingFollowsTheFieldsWithoutTheUndoButton() {
    PlottedViewer viewer;
    TForm1& form = viewer.form();
    const double before = viewer.bottom(false);
    drag(*form.Chart1, Qt::RightButton, inPlot(form, 0.6, 0.5), inPlot(form, 0.4, 0.5), 4);
    QVERIFY(viewer.bottom(false) > before);
    QVERIFY(!form.bZoom);
    QCOMPARE(form.Edit1->text(), QString::fromStdString(rangeFieldText(viewer.bottom(false))));

    // The wheel moves only the value axis and leaves the fields alone.
    const QString fields = viewer.fields();
    testing::turnWheel(*form.Chart1, inPlot(form, 0.5, 0.5), 2);
    QCOMPARE(viewer.fields(), fields);

    // Undo after a scroll puts back the range of the last plot command.
    form.btUndoZoomClick();
    QCOMPARE(viewer.fields(), QStringLiteral("1000.5..1004.5"));
  }

  // No plot has run yet, so gestures work on the range the file gave the chart.
  void gesturesBeforeTheFirstPlotKeepTheFilesRange() {
    Viewer viewer;
    TForm1& form = viewer.form();
    form.show();
    form.Chart1->replot();
    // A right drag over a tenth of a 4-wide span scrolls by about 0.4, so 1000.5..1004.5 becomes
    // about 1000.9..1004.9, checked within 0.2.
    drag(*form.Chart1, Qt::RightButton, inPlot(form, 0.6, 0.5), inPlot(form, 0.5, 0.5), 2);
    QVERIFY(std::abs(form.Edit1->text().toDouble() - 1000.9) < 0.2);
    QVERIFY(std::abs(form.Edit2->text().toDouble() - 1004.9) < 0.2);
    // A leftward left drag then puts the file's own range back.
    drag(*form.Chart1, Qt::LeftButton, inPlot(form, 0.75, 0.2), inPlot(form, 0.25, 0.8));
    QCOMPARE(form.Edit1->text() + ".." + form.Edit2->text(), QStringLiteral("1000.5..1004.5"));
  }

  // Undo rewrites the fields from the last plot even when nothing is zoomed, so the typed 1002 is
  // overwritten.
  void undoWithNothingZoomedStillRewritesTheFields() {
    PlottedViewer viewer;
    TForm1& form = viewer.form();
    form.Edit1->setText(QStringLiteral("1002"));
    form.btUndoZoomClick();
    QCOMPARE(viewer.fields(), QStringLiteral("1000.5..1004.5"));
  }

  // Each row sets ComboBox1 to `quantity` and asks the label for `axis` with the raw text `label`.
  // For intensity the value axis holds S × 1e25, so "1000" shows as 1000 × 1e-25 = 1E-22; energy
  // is shown as it is, a decimal comma is read as a point, and bottom labels are trimmed.
  void axisLabelsShowTrueValues_data() {
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("intensity") << 0 << int(ChartAxisId::Left) << "1000"
                               << "1E-22";
    QTest::newRow("energy") << 1 << int(ChartAxisId::Left) << "2500"
                            << "2500";
    QTest::newRow("energy, comma") << 1 << int(ChartAxisId::Left) << "12,5"
                                   << "12.5";
    QTest::newRow("bottom, trimmed") << 0 << int(ChartAxisId::Bottom) << " 1020 "
                                     << "1020";
  }

  void axisLabelsShowTrueValues() {
    QFETCH(int, quantity);
    QFETCH(int, axis);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    Viewer viewer;
    // ActionList1Update runs after the combo box changes so the form has taken up the chosen
    // quantity before a label is asked for.
    viewer.form().ComboBox1->setCurrentIndex(quantity);
    viewer.form().ActionList1Update();
    QCOMPARE(viewer.form().Chart1GetAxisLabel(static_cast<ChartAxisId>(axis), label), shown);
  }

  // With only H2O and O3 ticked, O3 is legend item 1 but molecule 2, so its series are
  // BarSeries[2] and DotSeries[2].
  void aLegendPressTogglesBothSeriesOfTheMolecule() {
    PlottedViewer viewer;
    TForm1& form = viewer.form();
    LineChart& chart = *form.Chart1;
    const std::optional<QPoint> o3 = legendItemPosition(chart, 1);
    QVERIFY(o3);
    QCOMPARE(chart.legendItemText(1), QStringLiteral("O3"));

    // A right-button press on the legend toggles the molecule too, and it does not start a zoom.
    press(chart, Qt::RightButton, *o3);
    QCOMPARE(chart.seriesTransparency(form.BarSeries[2]), 100);
    QCOMPARE(chart.seriesTransparency(form.DotSeries[2]), 100);
    QCOMPARE(chart.seriesTransparency(form.BarSeries[0]), 0);
    QVERIFY(!form.bZoom);

    // The state survives a plot; a second press restores; 40 becomes 0.
    viewer.plot();
    QCOMPARE(chart.seriesTransparency(form.BarSeries[2]), 100);
    press(chart, Qt::LeftButton, *o3);
    QCOMPARE(chart.seriesTransparency(form.BarSeries[2]), 0);
    // Each series toggles on its own: any nonzero transparency goes to 0 and 0 goes to 100, so
    // with the bar at 40 and the dots at 0 a press leaves the bar at 0 and the dots at 100.
    chart.setSeriesTransparency(form.BarSeries[2], 40);
    press(chart, Qt::LeftButton, *o3);
    QCOMPARE(chart.seriesTransparency(form.BarSeries[2]), 0);
    QCOMPARE(chart.seriesTransparency(form.DotSeries[2]), 100);
  }

  // Each row gives the name typed in the save prompt, the file expected on disk, the bytes it must
  // start with and the expected error. A name without a lower-case ".bmp" ending gets ".bmp"
  // appended ("plot" → "plot.bmp", "plot.BMP" → "plot.BMP.bmp"), "a.bmp.png" keeps its name and is
  // written as PNG, and "a.bmpx" fails.
  void saveNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("error");
    QTest::newRow("no extension") << "plot"
                                  << "plot.bmp" << QByteArray("BM") << "";
    QTest::newRow("bmp") << "plot.bmp"
                         << "plot.bmp" << QByteArray("BM") << "";
    QTest::newRow("upper-case BMP") << "plot.BMP"
                                    << "plot.BMP.bmp" << QByteArray("BM") << "";
    QTest::newRow("png after bmp") << "a.bmp.png"
                                   << "a.bmp.png" << QByteArray("\x89PNG") << "";
    QTest::newRow("unknown format") << "a.bmpx"
                                    << "" << QByteArray() << "Saving bitmap failed.";
    // %1 is filled with the test folder and %2 with the system's text for a missing path.
    QTest::newRow("missing folder")
        << "no/such/x.bmp"
        << "" << QByteArray() << "Cannot create file \"%1/no/such/x.bmp\". %2.";
  }

  void saveNames() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QFETCH(QString, error);
    PlottedViewer viewer;
    const QString folder = QString::fromStdString(viewer.dir.path(""));
    // The folder may end in a slash; it is stripped so that every path joined below has exactly
    // one slash between the folder and the name.
    const QString base = folder.endsWith('/') ? folder.chopped(1) : folder;
    viewer.prompts.saveAnswers.push_back(base + "/" + typed);
    viewer.form().btSave->click();
    QCOMPARE(viewer.prompts.requests.back().title, QStringLiteral("Save this chart"));
    if (!error.isEmpty()) {
      // The reason is the system's own text, in the user's language.
      const QString expected = error.contains("%1")
                                   ? error.arg(base, QString::fromLocal8Bit(std::strerror(ENOENT)))
                                   : error;
      QCOMPARE(viewer.prompts.errors, QStringList{expected});
      return;
    }
    QVERIFY2(viewer.prompts.errors.isEmpty(), qPrintable(viewer.prompts.errors.join(";")));
    const std::string bytes = readFile((base + "/" + written).toStdString());
    QVERIFY(QByteArray::fromStdString(bytes).startsWith(format));
    const QImage image((base + "/" + written));
    QCOMPARE(image.size(), viewer.form().Chart1->size());
    if (format == "BM") QCOMPARE(bytes[28], '\x20');  // 32 bits per pixel
  }

  // Each source line holds 38 + 85 + 6 = 129 characters, one line ending in CRLF and one in LF.
  // The 92-byte output is two 46-byte records, so both line ends are read as record ends.
  void theConverterButtonConvertsAndReports() {
    Viewer viewer;
    const std::string fullLine = std::string(38, '1') + std::string(85, ' ') + "     2";
    const std::string source = viewer.dir.write("lines.par", fullLine + "\r\n" + fullLine + "\n");
    viewer.prompts.openAnswers.push_back(QString::fromStdString(source));
    viewer.form().SpeedButton2->click();
    QVERIFY(viewer.prompts.messages.last().endsWith("|2 lines have been converted."));
    QCOMPARE(readFile(source + ".reduced").size(), 92u);
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::ChartInteractionTest)
#include "chart_interaction_test.moc"
