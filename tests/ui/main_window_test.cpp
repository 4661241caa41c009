// The window driven as a user would, with scripted prompts, on small line lists
// written by the tests.
#include <sys/stat.h>

#include <QDir>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

#include "ui/widget_prompts.h"
#include "viewer_fixture.h"

namespace nelvo {

using testing::fiveLines;
using testing::records;
using testing::ScriptedPrompts;
using testing::TempDir;
using testing::Viewer;

// Each private slot is one Qt Test case. Most build a Viewer from the fixture, drive TForm1
// through its widgets or by calling ActionList1Update directly, and then check the form's fields,
// the chart and what the scripted prompts recorded.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The range fields hold the first and last wavenumbers of fiveLines, 1000.5 and 1004.5, and
  // countLines counts its five records before anything is plotted.
  void startsWithTheFilesRangeAndTheWindowDefinition() {
    Viewer viewer;
    QVERIFY(viewer.window);
    TForm1& form = viewer.form();
    QCOMPARE(form.Edit1->text(), QStringLiteral("1000.5"));
    QCOMPARE(form.Edit2->text(), QStringLiteral("1004.5"));
    QCOMPARE(form.countLines, 5);
    QCOMPARE(form.windowTitle(), QStringLiteral("NELVO-2015 Demo"));
    // The fixture answers exactly one open prompt at start-up; 1u matches the unsigned size type
    // of requests.
    QCOMPARE(viewer.prompts.requests.size(), 1u);
    const UserPrompts::FileRequest& request = viewer.prompts.requests.front();
    QCOMPARE(request.title, QStringLiteral("Open NELVO database file"));
    QCOMPARE(request.filterDescription + " " + request.pattern,
             QStringLiteral("NELVO files *.reduced"));
    QCOMPARE(request.folder, QDir::currentPath());
    // Six series, a stick and a point series per molecule in molecule order.
    QCOMPARE(form.Chart1->seriesCount(), 6);
    // Molecule i gets stick series 2i and point series 2i+1, so O3, the third molecule, owns
    // series 4 and 5.
    QCOMPARE((std::array{form.BarSeries[0], form.BarSeries[1], form.BarSeries[2]}),
             (std::array<int, 3>{0, 2, 4}));
    QCOMPARE((std::array{form.DotSeries[0], form.DotSeries[1], form.DotSeries[2]}),
             (std::array<int, 3>{1, 3, 5}));
    // No other molecule has series or a box.
    QVERIFY(std::all_of(form.BarSeries.begin() + 3, form.BarSeries.end(),
                        [](int series) { return series == -1; }));
    QVERIFY(std::all_of(form.ChkBoxes.begin() + 3, form.ChkBoxes.end(),
                        [](QCheckBox* box) { return box == nullptr; }));
    QVERIFY(!form.btPlot->isVisible());
    QVERIFY(!form.btSave->isVisible());
    QVERIFY(!form.btUndoZoom->isVisible());
    QVERIFY(!form.SpeedButton2->isVisible());
    QVERIFY(form.btOpen->isVisible());
    QVERIFY(!form.MultiView1->isVisible());
    QVERIFY(!form.H2O->isChecked() && !form.CO2->isChecked() && !form.O3->isChecked());
    // The empty logarithmic axis shows its first decade.
    form.Chart1->renderImage();
    QCOMPARE(form.Chart1->axisMinimum(ChartAxisId::Left), 1.0);
    QCOMPARE(form.Chart1->axisMaximum(ChartAxisId::Left), 10.0);
    QCOMPARE(form.Chart1->yAxis->tickVector(), (QVector<double>{1.0, 10.0}));  // powers of ten only
  }

  // With a path given on the command line, startViewer must not ask for a file at all, and gsFname
  // keeps the path exactly as given.
  void aFileOnTheCommandLineIsOpenedWithoutThePrompt() {
    TempDir dir;
    ScriptedPrompts prompts;
    const QString path = QString::fromStdString(dir.write("a.reduced", fiveLines()));
    ViewerStart start = startViewer(prompts, path.toStdString());
    QVERIFY(start.window);
    QVERIFY(prompts.requests.empty());
    QCOMPARE(start.window->gsFname, path.toStdString());
  }

  // A nullopt answer stands for a cancelled dialog. It must end the start with exit code 0 and a
  // plain message, and must not raise a fatal error.
  void aCancelledPromptEndsTheProgramWithItsMessage() {
    ScriptedPrompts prompts;
    prompts.openAnswers.push_back(std::nullopt);
    const ViewerStart start = startViewer(prompts, std::nullopt);
    QVERIFY(!start.window);
    QCOMPARE(start.exitCode, 0);
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY(prompts.messages[0].endsWith(
        "|The application will be closed. Run again and select a valid NELVO datafile!"));
    QVERIFY(prompts.fatalErrors.empty());
  }

  // Each row gives the file's bytes, whether to hand over a folder instead of a file, and the
  // message expected inside the fatal box.
  void aStartUpErrorIsFatal_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << QByteArray() << false
                                << "'' is not a valid floating point value.";
    QTest::newRow("shorter than a record")
        << QByteArray("      1000.5 0.1") << false << "I/O error 131.";
    QTest::newRow("bad first wavenumber")
        << QByteArray::fromStdString(records({{.wavenumber = "1OOO.5"}})) << false
        << "'1OOO.5' is not a valid floating point value.";
    QTest::newRow("bad last wavenumber")
        << QByteArray::fromStdString(records({{}, {.wavenumber = "x"}})) << false
        << "'x' is not a valid floating point value.";
    // The bytes are ignored here, because the chosen path is the temporary directory itself.
    QTest::newRow("a folder") << QByteArray() << true << "File access denied.";
    // Reproduces a fault: bytes of 0x80 and above were decoded as UTF-8 and shown as U+FFFD.
    QTest::newRow("a byte above 0x7F")
        << QByteArray::fromStdString(records({{.wavenumber = "1000\xe9"}})) << false
        << QString::fromLatin1("'1000\xe9' is not a valid floating point value.");
  }

  // Every start-up failure must give exit code 1 and exactly one fatal box, whose text has the
  // fixed shape the regular expression checks.
  void aStartUpErrorIsFatal() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);
    QFETCH(QString, message);
    TempDir dir;
    ScriptedPrompts prompts;
    const std::string path = folder ? dir.path("") : dir.write("bad.reduced", bytes.toStdString());
    prompts.openAnswers.push_back(QString::fromStdString(path));
    const ViewerStart start = startViewer(prompts, std::nullopt);
    QVERIFY(!start.window);
    QCOMPARE(start.exitCode, 1);
    QCOMPARE(prompts.fatalErrors.size(), 1);
    const QRegularExpression box(
        QStringLiteral("^Exception \\w+ in module [^ ]+ at [0-9A-F]{16}\\.\n(.*)\n$"));
    const QRegularExpressionMatch match = box.match(prompts.fatalErrors[0]);
    QVERIFY2(match.hasMatch(), qPrintable(prompts.fatalErrors[0]));
    QCOMPARE(match.captured(1), message);
  }

  // Both runs share one QApplication and one ScriptedPrompts. The second run takes the cancelled
  // answer that is pushed only after the first run has ended.
  void theMainBlockEndsWithTheStartUpsExitCode() {
    TempDir dir;
    ScriptedPrompts prompts;
    prompts.openAnswers.push_back(QString::fromStdString(dir.write("empty.reduced", "")));
    QCOMPARE(runViewer(*qApp, prompts, std::nullopt), 1);
    QCOMPARE(prompts.fatalErrors.size(), 1);
    prompts.openAnswers.push_back(std::nullopt);
    QCOMPARE(runViewer(*qApp, prompts, std::nullopt), 0);
  }

  // The check box ticked while the drawer was open must stay ticked after the drawer closes again.
  void theDrawerOpensClosesAndKeepsTheTicks() {
    Viewer viewer;
    TForm1& form = viewer.form();
    SlideDrawer& drawer = *form.MultiView1;
    form.MasterButton->click();
    QVERIFY(drawer.isOpen());
    form.H2O->setChecked(true);
    form.MasterButton->click();
    QVERIFY(!drawer.isOpen());
    // QTRY_VERIFY polls, because the drawer is hidden only once its slide animation has finished.
    QTRY_VERIFY(!drawer.isVisible());  // after the 0.25 s slide
    QVERIFY(form.H2O->isChecked());

    // A click on the darkened rest of the window closes it.
    form.MasterButton->click();
    // Waiting until x is 0 means the drawer has fully slid in before the overlay is clicked.
    QTRY_COMPARE(drawer.x(), 0);
    QWidget* overlay = form.findChild<QWidget*>(QStringLiteral("DrawerOverlay"));
    QVERIFY(overlay && overlay->isVisible());
    QTest::mouseClick(overlay, Qt::LeftButton, {}, {500, 200});
    QVERIFY(!drawer.isOpen());
  }

  // The percentages assume a 250-pixel drawer: a left edge at -80 is 80/250 = 32 % out, -60 is 24
  // % and -100 is 40 %. A slow release closes it at 32 % but not at 24 %.
  void aDraggedDrawerClosesWhenFastOrMostlyOut_data() {
    QTest::addColumn<int>("left");         // the drawer's left edge when released
    QTest::addColumn<double>("velocity");  // pixels per second, negative towards the edge
    QTest::addColumn<bool>("closes");
    QTest::newRow("fast, barely moved") << -10 << -150.0 << true;
    QTest::newRow("slow, 32 % out") << -80 << -20.0 << true;
    QTest::newRow("slow, 24 % out") << -60 << -20.0 << false;
    QTest::newRow("fast away from the edge, 24 % out") << -60 << 400.0 << false;
    // Moving fast away from the edge does not keep the drawer open once 40 % of it is out.
    QTest::newRow("fast away from the edge, 40 % out") << -100 << 400.0 << true;
  }

  void aDraggedDrawerClosesWhenFastOrMostlyOut() {
    QFETCH(int, left);
    QFETCH(double, velocity);
    QFETCH(bool, closes);
    Viewer viewer;
    SlideDrawer& drawer = *viewer.form().MultiView1;
    drawer.open();
    drawer.move(left, 0);
    // The drag is simulated by placing the drawer by hand and then reporting only the release
    // velocity.
    drawer.finishDrag(velocity);
    QCOMPARE(drawer.isOpen(), !closes);
  }

  // A path typed into the prompt for a file that does not exist must fail with a fatal box, not
  // hang or open an empty list.
  void aMissingFileTypedIntoThePromptIsFatal() {
    TempDir dir;
    ScriptedPrompts prompts;
    prompts.openAnswers.push_back(QString::fromStdString(dir.path("typed.reduced")));
    const ViewerStart start = startViewer(prompts, std::nullopt);
    QCOMPARE(start.exitCode, 1);
    QVERIFY(prompts.fatalErrors.value(0).contains("\nThe specified file was not found.\n"));
  }

  // Reproduces a fault: a FIFO chosen as the line list blocked the window for ever in open().
  void aFifoChosenAsTheLineListFailsAtOnce() {
    TempDir dir;
    const std::string fifo = dir.path("pipe.reduced");
    // The named pipe is made with owner read and write permissions; mkfifo returns 0 on success.
    // The start must then fail at once instead of waiting for a writer.
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    ScriptedPrompts prompts;
    prompts.openAnswers.push_back(QString::fromStdString(fifo));
    const ViewerStart start = startViewer(prompts, std::nullopt);
    QCOMPARE(start.exitCode, 1);
    QVERIFY2(prompts.fatalErrors.value(0).contains("is not a regular file"),
             qPrintable(prompts.fatalErrors.value(0)));
  }

  // The columns are: which of the three boxes are ticked, the quantity index (0 intensities, 1
  // energies, 2 half-widths), whether the plot button and title show, which series the legend
  // lists, whether the left axis is logarithmic, and the expected KFactor.
  void theRefreshFollowsTheSelections_data() {
    QTest::addColumn<QList<bool>>("ticked");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<bool>("plotAndTitle");
    QTest::addColumn<QList<int>>("listed");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<double>("factor");
    QTest::newRow("nothing ticked")
        << QList<bool>{false, false, false} << 0 << false << QList<int>{} << true << 1e25;
    // Intensities list the stick series of the ticked molecules, 0 for H2O and 4 for O3, on a
    // logarithmic axis scaled by 1e25.
    QTest::newRow("H2O and O3, intensities")
        << QList<bool>{true, false, true} << 0 << true << QList<int>{0, 4} << true << 1e25;
    // Energies list point series instead: 3 is the point series of CO2. They use a linear axis
    // with factor 1.
    QTest::newRow("CO2, energies")
        << QList<bool>{false, true, false} << 1 << true << QList<int>{3} << false << 1.0;
    // Half-widths list nothing and leave the axis as the last refresh set it.
    QTest::newRow("all, half-widths")
        << QList<bool>{true, true, true} << 2 << true << QList<int>{} << true << 1e25;
  }

  void theRefreshFollowsTheSelections() {
    QFETCH(QList<bool>, ticked);
    QFETCH(int, quantity);
    QFETCH(bool, plotAndTitle);
    QFETCH(QList<int>, listed);
    QFETCH(bool, logarithmic);
    QFETCH(double, factor);
    Viewer viewer;
    TForm1& form = viewer.form();
    // Box i belongs to molecule i, in the same order as BarSeries and DotSeries.
    for (int i = 0; i < 3; ++i) form.ChkBoxes[i]->setChecked(ticked[i]);
    form.ComboBox1->setCurrentIndex(quantity);
    // ActionList1Update is called directly here, so the test does not wait for the form to refresh
    // itself.
    form.ActionList1Update();
    QCOMPARE(form.btPlot->isVisible(), plotAndTitle);
    QCOMPARE(form.Chart1->isTitleVisible(), plotAndTitle);
    QList<int> listedSeries;
    for (int series = 0; series < 6; ++series) {
      if (form.Chart1->isSeriesListedInLegend(series)) listedSeries << series;
    }
    QCOMPARE(listedSeries, listed);
    QCOMPARE(form.Chart1->isLeftAxisLogarithmic(), logarithmic);
    QCOMPARE(form.KFactor, factor);
    QCOMPARE(form.countSelMol, static_cast<int>(ticked.count(true)));
  }

  // In fiveLines, H2O and O3 have two lines each in the full range, so 4 lines are processed and
  // the title's second line reports 4.
  void plotsIntensitiesThenEnergies() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O, form.O3});
    viewer.plot();
    QVERIFY2(viewer.prompts.errors.isEmpty(), qPrintable(viewer.prompts.errors.join("; ")));
    QCOMPARE(viewer.points(form.BarSeries[0]), 2);
    QCOMPARE(viewer.points(form.BarSeries[1]), 0);
    QCOMPARE(viewer.points(form.BarSeries[2]), 2);
    QCOMPARE(form.countProcessed, 4);
    QCOMPARE(form.Chart1->titleLine(0),
             QStringLiteral("NELVO-2015: Intensities of spectral lines"));
    QCOMPARE(form.Chart1->titleLine(1), QStringLiteral("H2O O3 : 4 lines"));
    QCOMPARE(form.WvMin, 1000.5);
    QCOMPARE(form.WvMax, 1004.5);
    // Plotting hides the plot button until the next refresh shows it again.
    QVERIFY(!form.btPlot->isVisible());
    QVERIFY(form.btSave->isVisible());
    form.ActionList1Update();
    QVERIFY(form.btPlot->isVisible());

    // Plotting again gives the same points, not twice as many.
    viewer.plot();
    // A second plot must replace the series' points, not add to them.
    QCOMPARE(viewer.points(form.BarSeries[0]), 2);

    // Another quantity empties the sticks and fills the points, unscaled.
    form.ComboBox1->setCurrentIndex(1);
    viewer.plot();
    QCOMPARE(viewer.points(form.BarSeries[0]), 0);
    QCOMPARE(viewer.points(form.DotSeries[0]), 2);
    QCOMPARE(viewer.points(form.DotSeries[2]), 2);
    QCOMPARE(form.KFactor, 1.0);
    QCOMPARE(form.Chart1->axisMaximum(ChartAxisId::Left), 500.0);
    QCOMPARE(form.Chart1->titleLine(0), QStringLiteral("NELVO-2015: Low energy levels"));
  }

  // With the minimum raised to 1001, one H2O line remains in range. The next field with a comma is
  // rejected, and the chart, counter and title keep that one-line plot.
  void aRangeFieldThatIsNotANumberLeavesTheChartAsItWas() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    form.Edit1->setText(QStringLiteral(" 1001 "));  // spaces around a number are accepted
    viewer.plot();
    QCOMPARE(form.countProcessed, 1);
    form.Edit1->setText(QStringLiteral("1000,5"));
    viewer.plot();
    QCOMPARE(viewer.prompts.errors, QStringList{"'1000,5' is not a valid floating point value."});
    QCOMPARE(viewer.points(form.BarSeries[0]), 1);
    QCOMPARE(form.countProcessed, 1);
    QCOMPARE(form.Chart1->titleLine(1), QStringLiteral("H2O : 1 lines"));
  }

  // The third record uses a D exponent, which is not accepted. The two records before it stay
  // plotted, but countProcessed and the title are not updated and Save stays hidden.
  void aFailingScanKeepsTheLinesBeforeIt() {
    Viewer viewer(records({{.wavenumber = "1"},
                           {.wavenumber = "2"},
                           {.wavenumber = "3", .intensity = "0.1D-20"},
                           {.wavenumber = "4"}}));
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();
    QCOMPARE(viewer.prompts.errors, QStringList{"'0.1D-20' is not a valid floating point value."});
    QCOMPARE(viewer.points(form.BarSeries[0]), 2);
    QCOMPARE(form.countProcessed, 0);
    QCOMPARE(form.Chart1->titleLine(0), QStringLiteral("NELVO Spectroscopic Database"));
    QVERIFY(!form.btSave->isVisible());
  }

  // The boundary is exclusive: zooming is allowed at 399999 processed lines and switched off at
  // 400000.
  void zoomingIsSwitchedOffFrom400000Lines_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("399999") << 399999 << true;
    QTest::newRow("400000") << 400000 << false;
  }

  void zoomingIsSwitchedOffFrom400000Lines() {
    QFETCH(int, lines);
    QFETCH(bool, allowed);
    Viewer viewer;
    // countProcessed is set directly, so the threshold can be tested without building a file that
    // large.
    viewer.form().countProcessed = lines;
    viewer.form().ActionList1Update();
    QCOMPARE(viewer.form().Chart1->isZoomAllowed(), allowed);
  }

  // Choosing half-widths and pressing Open each answer with a message, two in all, and neither
  // puts points on the chart.
  void halfWidthsAndAnotherDatabaseAnswerWithAMessage() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    form.ComboBox1->setCurrentIndex(2);
    viewer.plot();
    form.btOpen->click();
    QCOMPARE(viewer.prompts.messages.size(), 2);
    for (const QString& message : viewer.prompts.messages) {
      QVERIFY(message.endsWith("|This option is not available in NELVO-Demo"));
    }
    QCOMPARE(viewer.points(form.BarSeries[0]), 0);
  }

  // Reproduces a fault: the boxes had no parent and were modal to the whole application.
  void theRealBoxesAreModalToTheWindow() {
    TempDir dir;
    // The real widget prompts are used here, so real message boxes appear and block the click
    // below.
    WidgetPrompts prompts;
    ViewerStart start = startViewer(prompts, dir.write("lines.reduced", testing::fiveLines()));
    QVERIFY(start.window);
    start.window->show();
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QTimer closer;
    // The timer fires inside the modal box's own event loop. It records the parent and modality of
    // the box and then closes it, which lets click() return.
    closer.callOnTimeout([&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        parent = box->parentWidget();
        modality = box->windowModality();
        box->close();
      }
    });
    // The box is polled every 10 ms, so the test needs no fixed delay.
    closer.start(10);
    start.window->btOpen->click();
    QCOMPARE(parent, start.window.get());
    QCOMPARE(modality, Qt::WindowModal);
  }

  void numbersUseAPointInAGermanLocale() {
    const QLocale previous;
    // German uses a comma as its decimal separator. The range field must still show a point, and
    // the hook must turn a "12,5" label into "12.5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Viewer viewer;
    TForm1& form = viewer.form();
    QCOMPARE(form.Edit1->text(), QStringLiteral("1000.5"));
    viewer.tick({form.CO2});
    viewer.plot();
    QCOMPARE(form.countProcessed, 1);
    form.ComboBox1->setCurrentIndex(1);
    form.ActionList1Update();
    QCOMPARE(form.Chart1GetAxisLabel(ChartAxisId::Left, QStringLiteral("12,5")),
             QStringLiteral("12.5"));
    // The default locale set at the top is put back, so later tests run under the previous locale.
    QLocale::setDefault(previous);
  }

  // Reproduces a fault: where the decimal separator is neither '.' nor ',' (U+066B in
  // ar_EG) the label was read back as 1, 25 decades off, and U+2212 escaped the hook.
  void leftAxisLabelsComeFromTheTickValueInAnyLocale() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    // The label is worked out from the tick value, not from the text: 1e-3 divided by KFactor 1e25
    // gives 1E-28, whatever the separator in the text.
    QCOMPARE(form.Chart1GetAxisLabel({ChartAxisId::Left, 1e-3, QString::fromUtf8("0٫001")}),
             QStringLiteral("1E-28"));
    form.ComboBox1->setCurrentIndex(1);
    form.ActionList1Update();
    // For energies KFactor is 1, so -0.5 stays -0.5 and is written with an ASCII minus, even
    // though the text uses U+2212.
    QCOMPARE(form.Chart1GetAxisLabel({ChartAxisId::Left, -0.5, QString::fromUtf8("−0,5")}),
             QStringLiteral("-0.5"));
  }
};

}  // namespace nelvo

// QTEST_MAIN creates the QApplication that qApp refers to in the tests and runs every slot in
// order.
QTEST_MAIN(nelvo::MainWindowTest)
#include "main_window_test.moc"
