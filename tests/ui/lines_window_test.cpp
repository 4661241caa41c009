// The "Lines in view" window against `nelvo lines` for a set of views, its
// link to the chart both ways, sort, find, go-to, and the exports.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>
#include <cmath>

#include "support/catalogue_fixture.h"
#include "support/mouse_input.h"
#include "viewer_fixture.h"

namespace nelvo {

using testing::Viewer;

namespace {

// Runs the built tool and gives its standard output.
QString toolOutput(const testing::TempDir& dir, const std::string& arguments) {
  // The paths are wrapped in single quotes and the tool's error output is discarded. On a nonzero
  // exit the result is "tool failed: " plus the command, so any comparison with it fails and shows
  // what was run.
  const std::string out = dir.path("tool.out");
  const std::string command =
      std::string("'") + NELVO_TOOL + "' " + arguments + " >'" + out + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return QStringLiteral("tool failed: ") + command.c_str();
  return QString::fromStdString(testing::readFile(out));
}

// Opens the table with Ctrl+L and waits until it shows the chart's view.
LinesWindow& openTable(TForm1& form) {
  // QVERIFY returns from the function it is in, which cannot happen in a function that returns a
  // reference; the lambda called at once gives it a void function to leave. A failed wait is still
  // recorded, and the window is returned either way.
  form.ActionLinesKey->trigger();
  LinesWindow* window = form.linesWindow();
  [&] { QVERIFY(QTest::qWaitFor([window] { return !window->isBusy(); }, 20000)); }();
  return *window;
}

// Waits for the table to follow the chart (at the refresh's pace).
void waitForTable(LinesWindow& window, std::int64_t rows) {
  // Waits until the window is idle and its model's full row list has exactly `rows` entries; on a
  // timeout the message shows the count it reached.
  QVERIFY2(QTest::qWaitFor(
               [&] { return !window.isBusy() && window.model()->rows().size() == rows; }, 20000),
           qPrintable(QStringLiteral("rows: %1").arg(window.model()->rows().size())));
}

// The chart's bottom axis fixed at [lower, upper], as a zoom leaves it.
void showRange(TForm1& form, double lower, double upper) {
  form.Chart1->setAxisLimits(ChartAxisId::Bottom, lower, upper);
  form.Chart1->replot();
}

// The queued answer becomes the reply to the save prompt that exportLines raises, and the written
// file is returned as text.
QString exported(Viewer& viewer, LinesWindow& window) {
  const std::string path = viewer.dir.path("export.csv");
  viewer.prompts.saveAnswers.push_back(QString::fromStdString(path));
  window.exportLines();
  return QString::fromStdString(testing::readFile(path));
}

// H2O (two isotopologues), CH4, CO2 and CO, in wavenumber order; CO's lower
// local quanta hold a comma.
std::string mixedCatalogue() {
  testing::Line160 methane = testing::line160("6", "1", "2042.500000", "2.000E-20", "300.2500");
  testing::Line160 monoxide = testing::line160("5", "1", "2044.250000", "4.000E-19", "20.5000");
  monoxide.upperLocal = "";
  monoxide.lowerLocal = "R(3),e";
  return testing::file160(
      {testing::line160("1", "1", "2041.288360", "1.571E-21", "1059.8353"), methane,
       testing::line160("2", "1", "2043.000000", "3.000E-21", "400.0000"), monoxide,
       testing::line160("1", "2", "2045.000000", "5.000E-22", "500.0000")});
}

void selectRow(LinesWindow& window, int row) {
  // Makes `row` current and selects the whole row, clearing any earlier selection, as a click on
  // the row does, so the window's handling of the current row runs.
  window.table()->selectionModel()->setCurrentIndex(
      window.model()->index(row, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace

class LinesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The temperature is remembered between runs: each test starts at 296 K.
  void init() { QSettings(QStringLiteral("NELVO"), QStringLiteral("nelvo-viewer")).clear(); }

  // "molecules" names the boxes to tick, and a leading "-" also dims that molecule's bar series.
  // "toolMolecules" leaves the dimmed ones out, since the table drops them: "H2O,-CO2,O3" gives
  // "H2O,O3".
  void tableMatchesTheToolForEachView_data() {
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QString>("molecules");  // ticked; "-" before a name: dimmed
    QTest::addColumn<QString>("kelvin");
    QTest::addColumn<QString>("toolMolecules");
    QTest::addRow("everything") << 1000.0 << 1005.0 << "H2O,CO2,O3"
                                << "296"
                                << "H2O,CO2,O3";
    QTest::addRow("a range") << 1001.0 << 1003.5 << "H2O,CO2,O3"
                             << "296"
                             << "H2O,CO2,O3";
    QTest::addRow("some ticked") << 1000.0 << 1005.0 << "H2O,O3"
                                 << "296"
                                 << "H2O,O3";
    QTest::addRow("one dimmed") << 1000.0 << 1003.6 << "H2O,-CO2,O3"
                                << "296"
                                << "H2O,O3";
    // No line lies in 1005..1006, so the tool writes only its header and the count reads "0
    // lines".
    QTest::addRow("none in range") << 1005.0 << 1006.0 << "H2O"
                                   << "296"
                                   << "H2O";
    QTest::addRow("at 1500 K") << 1000.0 << 1005.0 << "H2O,CO2,O3"
                               << "1500"
                               << "H2O,CO2,O3";
  }

  void tableMatchesTheToolForEachView() {
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QString, molecules);
    QFETCH(QString, kelvin);
    QFETCH(QString, toolMolecules);
    Viewer viewer;
    TForm1& form = viewer.form();
    // setText does not emit editingFinished, so the signal is emitted by hand for the form to take
    // up the new temperature.
    form.TemperatureEdit->setText(kelvin);
    emit form.TemperatureEdit->editingFinished();
    for (const QString& name : molecules.split(',')) {
      const QString molecule = name.startsWith('-') ? name.mid(1) : name;
      // Boxes are matched by object name, so a name in the data that no box has ticks nothing.
      for (int i = 0; i < kMoleculeCount; ++i) {
        if (form.ChkBoxes[i]->objectName() != molecule) continue;
        form.ChkBoxes[i]->setChecked(true);
        if (name.startsWith('-')) form.Chart1->setSeriesTransparency(form.BarSeries[i], 100);
      }
    }
    // The range is set before the table opens so that the table's first view already uses it.
    showRange(form, lower, upper);
    LinesWindow& window = openTable(form);
    QVERIFY(window.isVisible());
    QVERIFY(window.isWindow());
    QCOMPARE(window.windowTitle(), QStringLiteral("Lines in view"));

    // The bounds as the tool reads them, whatever the locale (std::to_string
    // would write a decimal comma in some).
    const auto bound = [](double value) { return QString::number(value, 'g', 17).toStdString(); };
    const QString expected = toolOutput(
        viewer.dir, "lines '" + viewer.dir.path("lines.reduced") + "' --quantity all --from " +
                        bound(lower) + " --to " + bound(upper) + " --molecules " +
                        toolMolecules.toStdString() + " --temperature " + kelvin.toStdString());
    // The export must equal the tool's output byte for byte, header included.
    QCOMPARE(exported(viewer, window), expected);
    // Rows are the newlines less the header's: a header and three rows hold 4 newlines, giving "3
    // lines"; a single row reads "1 line".
    QCOMPARE(window.countText(),
             QStringLiteral("%1 lines").arg(expected.count('\n') - 1).replace("1 lines", "1 line"));
  }

  // The five default lines start in the table; the range 1001..1003 leaves two, unticking O3
  // leaves one, and dimming BarSeries[1] removes the last. Each step is waited for because the
  // table follows the chart at its refresh's pace.
  void theTableFollowsZoomsTicksAndDimming() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O, form.CO2, form.O3});
    LinesWindow& window = openTable(form);
    QCOMPARE(window.model()->rows().size(), std::int64_t{5});
    showRange(form, 1001, 1003);
    waitForTable(window, 2);
    form.O3->setChecked(false);
    waitForTable(window, 1);
    form.Chart1->setSeriesTransparency(form.BarSeries[1], 100);
    waitForTable(window, 0);
    // The main window's layout is the same with the table open.
    QCOMPARE(form.size(), QSize(696, 511));
  }

  void selectionRingsTheLineAndTheChartSelectsTheRow() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O, form.CO2, form.O3});
    viewer.plot();
    LinesWindow& window = openTable(form);
    // Selecting a row shows the chart's marker on that line and puts the line's read-out in the
    // status bar.
    selectRow(window, 3);  // H2O at 1003.5, 1E-19
    QVERIFY(form.Chart1->isMarkerShown());
    QVERIFY(form.Status->readout().startsWith(QStringLiteral("H2O 1003.5 cm-1")));

    // A hovered line selects its row.
    const QPoint onLine(qRound(form.Chart1->xAxis->coordToPixel(1001.5)),
                        qRound(form.Chart1->yAxis->coordToPixel(0.5e-20 * 1e25)));
    testing::sendMouse(*form.Chart1, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, onLine);
    QCOMPARE(window.table()->currentIndex().row(), 1);
    QCOMPARE(window.currentRecord(), std::int64_t{1});

    // A row whose line lies outside the chart's range brings it into view, zoom kept.
    showRange(form, 1000, 1001);
    selectRow(window, 4);
    QCOMPARE(form.Chart1->axisMinimum(ChartAxisId::Bottom), 1004.0);
    QCOMPARE(form.Chart1->axisMaximum(ChartAxisId::Bottom), 1005.0);
    QCOMPARE(form.Edit1->text(), QStringLiteral("1004"));

    // Enter copies the row's read-out.
    QTest::keyClick(window.table(), Qt::Key_Return);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("O3 1004.5 cm-1")));
  }

  void sortsByAColumnEitherWayAndShowsIt() {
    // Column 2 is sorted on; the lines at 1001.5 and 1003.5 tie at 0.1E-20.
    Viewer viewer(testing::records({{"1000.5", "0.2E-20", "100", "1"},
                                    {"1001.5", "0.1E-20", "200", "2"},
                                    {"1002.5", "0.3E-20", "300", "3"},
                                    {"1003.5", "0.1E-20", "400", "1"}}));
    TForm1& form = viewer.form();
    viewer.tick({form.H2O, form.CO2, form.O3});
    LinesWindow& window = openTable(form);
    const auto wavenumbers = [&window] {
      QStringList column;
      for (int row = 0; row < window.model()->rowCount(); ++row) {
        column << window.model()->index(row, 0).data().toString();
      }
      return column.join(' ');
    };
    QHeaderView* header = window.table()->horizontalHeader();
    // The first header click sorts ascending and the second descending. The tied rows keep
    // wavenumber order both ways, so the descending order is not the ascending one reversed.
    for (const auto& [order, expected] :
         {std::pair{Qt::AscendingOrder, QStringLiteral("1001.5 1003.5 1000.5 1002.5")},
          std::pair{Qt::DescendingOrder, QStringLiteral("1002.5 1000.5 1001.5 1003.5")}}) {
      emit header->sectionClicked(2);
      QVERIFY(QTest::qWaitFor([&window] { return !window.isBusy(); }, 20000));
      QCOMPARE(wavenumbers(), expected);
      QVERIFY(header->isSortIndicatorShown());
      QCOMPARE(header->sortIndicatorSection(), 2);
      QCOMPARE(header->sortIndicatorOrder(), order);
    }
    // Ctrl+C copies the selection as tab-separated text.
    selectRow(window, 0);
    window.copySelection();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1002.5\tO3\t3E-21\t300\t0.07\n"));
  }

  // More rows than the view's page: the window's scroll bar spans them all,
  // the page follows scrolls, keys and jumps, and the selection and the
  // current row last while the page moves.
  void scrollsAndSelectsOverMoreRowsThanAPage() {
    // The model exposes only a page of rows while rows() holds all 40000; the window's own scroll
    // bar spans them all, its maximum being the row count less the table's page step.
    const int lines = 40000;  // H2O at 1000.00, 1000.01, ...
    Viewer viewer(testing::manyLines(lines));
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    LinesWindow& window = openTable(form);
    QCOMPARE(window.model()->rows().size(), std::int64_t{lines});
    QVERIFY(window.model()->rowCount() < lines);
    QTableView* table = window.table();
    QScrollBar* bar = window.rowScrollBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->maximum(), lines - table->verticalScrollBar()->pageStep());
    const auto cell = [&window, table](int onScreen) {
      return window.model()->index(table->rowAt(0) + onScreen, 0).data().toString();
    };

    // Scroll value 30000 puts record 30000 on top: 1000 + 30000 × 0.01 = 1300.
    bar->setValue(30000);
    QCOMPARE(cell(0), QStringLiteral("1300"));
    selectRow(window, table->rowAt(0) + 2);
    QCOMPARE(window.currentRecord(), std::int64_t{30002});
    QVERIFY(form.Status->readout().startsWith(QStringLiteral("H2O 1300.02 cm-1")));
    // Scrolling away and back must leave row 30002 selected and current on its page.
    bar->setValue(0);
    QCOMPARE(cell(0), QStringLiteral("1000"));
    bar->setValue(30000);
    QVERIFY(table->selectionModel()->isRowSelected(table->rowAt(0) + 2, {}));
    QCOMPARE(table->currentIndex().row(), table->rowAt(0) + 2);

    // The view scrolled to its page's edge: the page moves, the rows shown stay.
    QScrollBar* viewBar = table->verticalScrollBar();
    // Near the end of the view's own scroll range the window moves its page and scrolls the view
    // back, so the top row stays while the window's bar keeps the record index: a top row of
    // 1312.34 gives (1312.34 − 1000) × 100 = 31234.
    viewBar->setValue(viewBar->maximum() - 1);
    const QString top = cell(0);
    QVERIFY(QTest::qWaitFor([viewBar] { return viewBar->value() < viewBar->maximum(); }));
    QCOMPARE(cell(0), top);
    QCOMPARE(bar->value(), qRound((top.toDouble() - 1000) * 100));

    // Ctrl+End and Ctrl+Home reach the ends of every row, not of the page.
    QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(window.currentRecord(), std::int64_t{lines - 1});
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.currentRecord(), std::int64_t{0});
    QCOMPARE(bar->value(), 0);
    window.copySelection();
    QCOMPARE(QApplication::clipboard()->text().count('\n'), lines);

    // Find and the chart select rows outside the page.
    window.findField()->setText(QStringLiteral("1350.5"));
    // 1350.5 is record (1350.5 − 1000) × 100 = 35050, outside the current page.
    window.findNext();
    QCOMPARE(window.currentRecord(), std::int64_t{35050});
    QCOMPARE(table->currentIndex().data().toString(), QStringLiteral("1350.5"));
    // Record 20 is 1000 + 20 × 0.01 = 1000.2.
    window.selectRecord(20);
    QCOMPARE(table->currentIndex().data().toString(), QStringLiteral("1000.2"));

    // Ctrl+A selects every row, which the export writes.
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    // The export adds a header line to the 40000 rows.
    QCOMPARE(exported(viewer, window).count('\n'), lines + 1);
  }

  // On a catalogue the table shows each line's isotopologue and assignment,
  // follows the boxes of molecules beyond the three (a dimmed one left out),
  // and exports every field as the tool does.
  void aCatalogueShowsItsIsotopologuesAndQuanta() {
    Viewer viewer(mixedCatalogue());
    TForm1& form = viewer.form();
    // The catalogue's molecules are counted after it opens; the boxes for CO and CH4 exist only
    // once that scan has ended.
    QVERIFY(QTest::qWaitFor([&form] { return !form.isScanning(); }, 60000));
    auto* monoxide = form.MultiView1->findChild<QCheckBox*>(QStringLiteral("CO"));
    auto* methane = form.MultiView1->findChild<QCheckBox*>(QStringLiteral("CH4"));
    QVERIFY(monoxide && methane);
    viewer.tick({form.H2O, form.CO2, monoxide, methane});
    // Dimming CH4 leaves four rows in 2041..2046: H2O at 2041.29, CO2 at 2043, CO at 2044.25 and
    // the H2(18O) line at 2045, which is row 3.
    form.Chart1->setSeriesTransparency(form.BarSeries[5], 100);  // CH4 dimmed
    showRange(form, 2041, 2046);
    LinesWindow& window = openTable(form);
    QCOMPARE(window.model()->rows().size(), std::int64_t{4});
    QCOMPARE(window.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Molecule"));
    QCOMPARE(window.model()->index(3, 1).data().toString(), QStringLiteral("H2(18O)"));
    QCOMPARE(window.model()->index(0, 8).data().toString(), QStringLiteral("7  5  2"));

    // CH4 is left out of the tool's molecules because it is dimmed; no temperature is passed, and
    // init has cleared the remembered one.
    const QString expected =
        toolOutput(viewer.dir, "lines '" + viewer.dir.path("lines.reduced") +
                                   "' --quantity all --from 2041 --to 2046 --molecules H2O,CO2,CO");
    QVERIFY(expected.startsWith(QStringLiteral("wavenumber,molecule,isotopologue,")));
    QCOMPARE(exported(viewer, window), expected);

    // Find matches "R(3)" in CO's lower local quanta, the third row in wavenumber order.
    window.findField()->setText(QStringLiteral("R(3)"));
    window.findNext();
    QCOMPARE(window.table()->currentIndex().row(), 2);
    QVERIFY(form.Status->readout().startsWith(QStringLiteral("(12C)(16O) 2044.25 cm-1")));
  }

  // At another temperature the ring sits where the plot drew the line: S(T)
  // with the line's own isotopologue's partition sums, for a minor
  // isotopologue and for a molecule beyond the three alike.
  void theRingSitsOnThePlottedLineAtTheTemperature() {
    // At 1000 K with H2O and CO ticked, the rows are H2O at 2041.29, CO at 2044.25 and the minor
    // H2O line at 2045, which gives the row numbers in the cases below.
    Viewer viewer(mixedCatalogue());
    TForm1& form = viewer.form();
    QVERIFY(QTest::qWaitFor([&form] { return !form.isScanning(); }, 60000));
    auto* monoxide = form.MultiView1->findChild<QCheckBox*>(QStringLiteral("CO"));
    QVERIFY(monoxide);
    form.TemperatureEdit->setText(QStringLiteral("1000"));
    emit form.TemperatureEdit->editingFinished();
    viewer.tick({form.H2O, monoxide});
    viewer.plot();
    LinesWindow& window = openTable(form);
    QCOMPARE(window.model()->rows().size(), std::int64_t{3});
    struct Case {
      int row;
      const char* wavenumber;
      const char* molecule;
    };
    for (const Case& c : {Case{1, "2044.25", "CO"}, Case{2, "2045", "H2O"}}) {
      selectRow(window, c.row);
      // The tool is run over a zero-width range at the line's wavenumber, so its first data row is
      // that line.
      const QString tool =
          toolOutput(viewer.dir, "lines '" + viewer.dir.path("lines.reduced") +
                                     "' --temperature 1000 --from " + c.wavenumber + " --to " +
                                     c.wavenumber + " --molecules " + c.molecule);
      // value() gives an empty string for a missing row or field, so a short tool output fails the
      // comparisons below instead of indexing past the end.
      const QStringList fields = tool.split('\n').value(1).split(',');
      QCOMPARE(fields.value(0), QString::fromLatin1(c.wavenumber));
      // The third field of the data row is scaled by 1e25 as the chart plots it, and the ring must
      // match within a relative 1e-6.
      const double expected = fields.value(2).toDouble() * 1e25;
      const double ring = form.Chart1->markerPosition().y();
      QVERIFY2(std::abs(ring / expected - 1) < 1e-6,
               qPrintable(QStringLiteral("%1: ring at %2, line at %3")
                              .arg(c.molecule)
                              .arg(ring)
                              .arg(expected)));
    }
  }

  void findSelectsTheNextMatch() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O, form.CO2, form.O3});
    LinesWindow& window = openTable(form);
    // "1002" first matches the row at 1002.5, row 2.
    window.findField()->setText(QStringLiteral("1002"));
    window.findNext();
    QCOMPARE(window.table()->currentIndex().row(), 2);
    window.findField()->setText(QStringLiteral("O3"));
    // The O3 lines are rows 2 and 4; find starts after the current row, so it goes to row 4 and
    // then wraps round to row 2.
    window.findNext();
    QCOMPARE(window.table()->currentIndex().row(), 4);
    window.findNext();
    QCOMPARE(window.table()->currentIndex().row(), 2);
    window.findField()->setText(QStringLiteral("2000"));
    window.findNext();
    // With no match the count label reports the text searched for.
    QCOMPARE(window.countText(), QStringLiteral("Not found: 2000"));
  }

  void goToCentresTheChartKeepingItsWidth() {
    Viewer viewer;
    TForm1& form = viewer.form();
    // The chart shows 1000..1002, width 2 and centre 1001, which the go-to prompt offers as its
    // default; requests are recorded as title, label and default joined by "|".
    showRange(form, 1000, 1002);
    viewer.prompts.textAnswers.push_back(QStringLiteral("1003.5"));
    form.ActionGoToKey->trigger();
    QCOMPARE(viewer.prompts.textRequests.value(0),
             QStringLiteral("Go to wavenumber|Wavenumber (cm-1):|1001"));
    // Going to 1003.5 keeps the width of 2: 1003.5 ± 1 gives 1002.5..1004.5, which also goes into
    // both fields.
    QCOMPARE(form.Chart1->axisMinimum(ChartAxisId::Bottom), 1002.5);
    QCOMPARE(form.Chart1->axisMaximum(ChartAxisId::Bottom), 1004.5);
    QCOMPARE(form.Edit1->text(), QStringLiteral("1002.5"));
    QCOMPARE(form.Edit2->text(), QStringLiteral("1004.5"));
  }

  void exportsTheChartToEachFormatAtTheChosenSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::addRow("svg") << "chart.svg" << QByteArray("<?xml");
    QTest::addRow("pdf") << "chart.pdf" << QByteArray("%PDF");
    QTest::addRow("png") << "chart.png" << QByteArray("\x89PNG");
  }

  void exportsTheChartToEachFormatAtTheChosenSize() {
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();
    const QSize shown = form.Chart1->size();
    const std::string path = viewer.dir.path(name.toStdString());
    viewer.prompts.saveAnswers.push_back(QString::fromStdString(path));
    // The second answer is the export size; the file is drawn at 1200 × 800 while the chart widget
    // keeps its shown size.
    viewer.prompts.textAnswers.push_back(QStringLiteral("1200x800"));
    form.ActionExportChartKey->trigger();
    QVERIFY(viewer.prompts.errors.isEmpty());
    const QByteArray bytes = QByteArray::fromStdString(testing::readFile(path));
    QVERIFY(bytes.startsWith(start));
    // SVG and PDF are checked by their leading bytes, SVG also by its width attribute; PNG is
    // decoded to check its pixel size.
    if (name.endsWith("svg")) QVERIFY(bytes.contains("width=\"1200\""));
    if (name.endsWith("png")) {
      QImage image;
      QVERIFY(image.loadFromData(bytes));
      QCOMPARE(image.size(), QSize(1200, 800));
    }
    QCOMPARE(form.Chart1->size(), shown);
    QCOMPARE(viewer.prompts.requests.back().pattern, QStringLiteral("*.png *.svg *.pdf"));
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::LinesWindowTest)
#include "lines_window_test.moc"
