// The window on a 160-column catalogue holding molecules beyond the three: a
// box for each in the drawer, their series, title, legend and read-out; and the
// "Open line list" prompt.
#include <QFileDialog>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/catalogue_fixture.h"
#include "support/mouse_input.h"
#include "ui/widget_prompts.h"
#include "viewer_fixture.h"

namespace nelvo {

using testing::file160;
using testing::fiveLines;
using testing::Line160;
using testing::line160;
using testing::ScriptedPrompts;
using testing::sendMouse;
using testing::TempDir;
using testing::Viewer;

namespace {

// H2O (two isotopologues), CH4, CO2 and CO, in wavenumber order.
std::string mixedCatalogue() {
  Line160 methane = line160("6", "1", "2042.500000", "2.000E-20", "300.2500");
  methane.upperLocal = " 3  2  1";
  methane.lowerLocal = " 4  1  0";
  Line160 monoxide = line160("5", "1", "2044.250000", "4.000E-19", "20.5000");
  monoxide.upperLocal = monoxide.lowerLocal = "";
  return file160({line160("1", "1", "2041.288360", "1.571E-21", "1059.8353"), methane,
                  line160("2", "1", "2043.000000", "3.000E-21", "400.0000"), monoxide,
                  line160("1", "2", "2045.000000", "5.000E-22", "500.0000")});
}

QPoint pixelOf(const LineChart& chart, double x, double y) {
  return {qRound(chart.xAxis->coordToPixel(x)), qRound(chart.yAxis->coordToPixel(y))};
}

bool censusEnded(TForm1& form) {
  return QTest::qWaitFor([&form] { return !form.isScanning(); }, 60000);
}

QCheckBox* boxNamed(TForm1& form, const char* name) {
  return form.MultiView1->findChild<QCheckBox*>(QString::fromLatin1(name));
}

}  // namespace

class CatalogueWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // CO and CH4 get boxes below the three, in molecule order, unticked; the
  // settings below the boxes move down by their row.
  void otherMoleculesGetBoxesBelowTheThree() {
    Viewer viewer(mixedCatalogue());
    TForm1& form = viewer.form();
    QVERIFY(censusEnded(form));
    QVERIFY(viewer.prompts.errors.isEmpty());
    QCheckBox* carbonMonoxide = boxNamed(form, "CO");
    QCheckBox* methane = boxNamed(form, "CH4");
    QVERIFY(carbonMonoxide && methane);
    QCOMPARE(form.ChkBoxes[4], carbonMonoxide);
    QCOMPARE(form.ChkBoxes[5], methane);
    QCOMPARE(carbonMonoxide->text(), QStringLiteral("CO"));
    QVERIFY(!carbonMonoxide->isChecked() && !methane->isChecked());
    QVERIFY(carbonMonoxide->isEnabled() && methane->isEnabled());
    QVERIFY(carbonMonoxide->y() > form.H2O->y() + form.H2O->height());
    QCOMPARE(methane->y(), carbonMonoxide->y());
    QVERIFY(carbonMonoxide->x() < methane->x());
    QVERIFY(form.AxisEdgeLabel->y() > carbonMonoxide->y() + carbonMonoxide->height());
    QCOMPARE(form.countMol, 5);
    // The three keep their places and their six series; two more for each.
    QCOMPARE(form.H2O->geometry(), QRect(8, 32, 57, 19));
    QCOMPARE(form.Chart1->seriesCount(), 10);
    QCOMPARE(form.BarSeries[4], 6);
    QCOMPARE(form.DotSeries[4], 7);
    QCOMPARE(form.BarSeries[5], 8);
    QVERIFY(form.Colors[4].isValid() && form.Colors[4] != form.Colors[5]);

    // Another list takes the boxes away and puts the settings back.
    const std::string reduced = viewer.dir.write("other.reduced", fiveLines());
    form.OpenLineList(reduced);
    QVERIFY(!form.isScanning());
    QVERIFY(!boxNamed(form, "CO") && !form.ChkBoxes[4]);
    QCOMPARE(form.AxisEdgeLabel->y(), 64);
    QCOMPARE(form.countMol, 3);
  }

  // Ticked, a molecule beyond the three is plotted into its own series,
  // named in the title and the legend, dimmed from the legend and read out
  // with its isotopologue and quanta.
  void aFourthMoleculeIsPlottedTitledListedAndReadOut() {
    Viewer viewer(mixedCatalogue());
    TForm1& form = viewer.form();
    QVERIFY(censusEnded(form));
    viewer.tick({form.H2O, boxNamed(form, "CH4")});
    viewer.plot();
    QVERIFY2(viewer.prompts.errors.isEmpty(), qPrintable(viewer.prompts.errors.join('|')));
    QCOMPARE(form.countProcessed, 3);
    QCOMPARE(viewer.points(form.BarSeries[0]), 2);
    QCOMPARE(viewer.points(form.BarSeries[5]), 1);
    QCOMPARE(viewer.points(form.BarSeries[4]), 0);
    QCOMPARE(form.Chart1->titleLine(1), QStringLiteral("H2O CH4 : 3 lines"));
    QCOMPARE(form.Chart1->legendItemText(0), QStringLiteral("H2O"));
    QCOMPARE(form.Chart1->legendItemText(1), QStringLiteral("CH4"));
    QCOMPARE(form.countSelMol, 2);

    form.Chart1->replot();
    sendMouse(*form.Chart1, QEvent::MouseMove, Qt::NoButton, Qt::NoButton,
              pixelOf(*form.Chart1, 2041.28836, 1.571e-21 * 1e25) + QPoint(2, 0));
    QCOMPARE(form.Status->shownText(),
             QStringLiteral("H2(16O) 2041.28836 cm-1, S 1.571E-21 cm/molecule, E\" 1059.8353 "
                            "cm-1, air HW 0.052 cm-1/atm, 0 1 0 <- 0 0 0, 8 6 3 <- 7 5 2"));
    sendMouse(*form.Chart1, QEvent::MouseMove, Qt::NoButton, Qt::NoButton,
              pixelOf(*form.Chart1, 2042.5, 1000.0) + QPoint(2, 0));  // on the stick
    QVERIFY2(form.Status->shownText().startsWith(
                 "(12C)H4 2042.5 cm-1, S 2E-20 cm/molecule, E\" 300.25 cm-1"),
             qPrintable(form.Status->shownText()));
    QVERIFY2(form.Status->shownText().endsWith(", 0 1 0 <- 0 0 0, 3 2 1 <- 4 1 0"),
             qPrintable(form.Status->shownText()));

    form.Chart1ClickLegend(1);  // dims CH4, both its series
    QCOMPARE(form.Chart1->seriesTransparency(form.BarSeries[5]), 100);
    QCOMPARE(form.Chart1->seriesTransparency(form.DotSeries[5]), 100);
    QCOMPARE(form.Chart1->seriesTransparency(form.BarSeries[0]), 0);
  }

  // nelvo plot draws a catalogue's other molecules as the window does: the
  // same chart, pixel for pixel, as the window's once CO and CH4 are ticked
  // and plotted, although the window has series for every molecule it met.
  void theToolDrawsTheOtherMoleculesAsTheWindowDoes() {
    Viewer viewer(mixedCatalogue());
    TForm1& form = viewer.form();
    QVERIFY(censusEnded(form));
    viewer.tick({boxNamed(form, "CO"), boxNamed(form, "CH4")});
    viewer.plot();
    QVERIFY2(viewer.prompts.errors.isEmpty(), qPrintable(viewer.prompts.errors.join('|')));
    const std::string windowImage = viewer.dir.path("window.bmp");
    form.Chart1->saveImage(QString::fromStdString(windowImage));

    const std::string toolImage = viewer.dir.path("tool.bmp");
    const QSize size = form.Chart1->size();
    const std::string command = std::string("'") + NELVO_TOOL + "' plot '" + form.gsFname +
                                "' --molecules CO,CH4 --size " + std::to_string(size.width()) +
                                "x" + std::to_string(size.height()) + " --out '" + toolImage +
                                "' 2>/dev/null";
    QCOMPARE(std::system(command.c_str()), 0);
    const QImage fromWindow(QString::fromStdString(windowImage));
    QCOMPARE(fromWindow.size(), size);
    QVERIFY(fromWindow == QImage(QString::fromStdString(toolImage)));
  }

  // Ctrl+O asks for a line list of any of the three kinds and opens the
  // chosen one as a dropped file is opened; a cancel changes nothing.
  void ctrlOAsksForALineListAndOpensIt() {
    Viewer viewer;
    TForm1& form = viewer.form();
    QCOMPARE(form.ActionOpenKey->shortcut(), QKeySequence(QKeySequence::Open));
    viewer.prompts.openAnswers.push_back(std::nullopt);
    form.ActionOpenKey->trigger();
    QCOMPARE(viewer.prompts.requests.size(), 2u);
    const UserPrompts::FileRequest& request = viewer.prompts.requests.back();
    QCOMPARE(request.title, QStringLiteral("Open line list"));
    QCOMPARE(request.types(), (QStringList{QStringLiteral("NELVO files (*.reduced)"),
                                           QStringLiteral("Line catalogues (*.par *.txt *.dat)"),
                                           QStringLiteral("All files (*)")}));
    QCOMPARE(form.Edit1->text(), QStringLiteral("1000.5"));

    const std::string catalogue = viewer.dir.write("lines.par", mixedCatalogue());
    viewer.prompts.openAnswers.push_back(QString::fromStdString(catalogue));
    form.ActionOpenKey->trigger();
    QVERIFY(censusEnded(form));
    QVERIFY2(viewer.prompts.errors.isEmpty(), qPrintable(viewer.prompts.errors.join('|')));
    QCOMPARE(form.gsFname, catalogue);
    QCOMPARE(form.Edit1->text(), QStringLiteral("2041.28836"));
    QCOMPARE(form.countLines, 5);
    QVERIFY(boxNamed(form, "CO"));

    // A compressed catalogue is refused with what to do; the open one stays.
    const std::string packed =
        viewer.dir.write("lines.par.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8));
    viewer.prompts.openAnswers.push_back(QString::fromStdString(packed));
    form.ActionOpenKey->trigger();
    QCOMPARE(viewer.prompts.errors.size(), 1);
    QVERIFY2(viewer.prompts.errors.front().contains("is compressed with gzip: unpack it first"),
             qPrintable(viewer.prompts.errors.front()));
    QCOMPARE(form.gsFname, catalogue);

    // The start-up prompt is unchanged: one type, its own title.
    QCOMPARE(viewer.prompts.requests.front().types(),
             QStringList{QStringLiteral("NELVO files (*.reduced)")});
  }

  // The real prompt offers the three types, the first chosen.
  void theRealOpenPromptOffersTheThreeTypes() {
    TempDir dir;
    WidgetPrompts prompts;
    ViewerStart start = startViewer(prompts, dir.write("lines.reduced", fiveLines()));
    QVERIFY(start.window);
    start.window->show();
    QString title;
    QStringList types;
    QString chosenType;
    QTimer closer;
    closer.callOnTimeout([&] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        title = dialog->windowTitle();
        types = dialog->nameFilters();
        chosenType = dialog->selectedNameFilter();
        dialog->reject();
      }
    });
    closer.start(10);
    start.window->ActionOpenKey->trigger();
    QCOMPARE(title, QStringLiteral("Open line list"));
    QCOMPARE(types, (QStringList{QStringLiteral("NELVO files (*.reduced)"),
                                 QStringLiteral("Line catalogues (*.par *.txt *.dat)"),
                                 QStringLiteral("All files (*)")}));
    QCOMPARE(chosenType, QStringLiteral("NELVO files (*.reduced)"));
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::CatalogueWindowTest)
#include "catalogue_window_test.moc"
