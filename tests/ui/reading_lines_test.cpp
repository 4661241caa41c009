// Reading lines off the chart: the hover read-out, the keys and their mouse
// twins, another list dropped on the window, and a typed range after a zoom.
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QtTest>

#include "support/mouse_input.h"
#include "viewer/range_field.h"
#include "viewer_fixture.h"

namespace nelvo {

using testing::drag;
using testing::records;
using testing::sendMouse;
using testing::Viewer;

namespace {

// The widget position of a plotted point, as the chart maps it.
QPoint pixelOf(const LineChart& chart, double x, double y) {
  return {qRound(chart.xAxis->coordToPixel(x)), qRound(chart.yAxis->coordToPixel(y))};
}

void hover(TForm1& form, QPoint position) {
  sendMouse(*form.Chart1, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, position);
}

QString fields(const TForm1& form) {
  return form.Edit1->text() + ".." + form.Edit2->text();
}

void drop(TForm1& form, const std::string& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Straight to the window's event handler: without a drag in progress the application would not
  // pass a drop on.
  static_cast<QObject&>(form).event(&event);
}

// The rectangle of a widget in the window's coordinates.
QRect placeInWindow(const QWidget& widget, const QWidget& window) {
  return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// Checks that the bottom bar's label shows every word of its sentence, each line within the
// label's width, the lines within its height, in the application's font and clear of the
// bar's buttons.
void checkEveryWordShows(const TForm1& form, const QString& sentence) {
  const auto* label = form.findChild<QLabel*>(QStringLiteral("StatusText"));
  QVERIFY(label);
  QCOMPARE(label->toolTip(), sentence);
  QCOMPARE(label->font().pointSizeF(), QApplication::font().pointSizeF());
  const QFontMetrics metrics = label->fontMetrics();
  const QStringList lines = label->text().split(QLatin1Char('\n'));
  QVERIFY2(lines.size() * metrics.lineSpacing() <= label->contentsRect().height(),
           qPrintable(label->text()));
  for (const QString& line : lines) {
    QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
  }
  const QString shown = lines.join(QLatin1Char(' '));
  static const QRegularExpression unit(QStringLiteral("^cm-1,?$|^cm/molecule,?$|^cm-1/atm,?$"));
  for (const QString& word : sentence.split(QLatin1Char(' '))) {
    if (!unit.match(word).hasMatch()) {
      QVERIFY2(shown.contains(QString(word).remove(QLatin1Char(','))), qPrintable(word));
    }
  }
  const QRect text = placeInWindow(*label, form);
  for (const QWidget* button : {form.btUndoZoom, form.btOpen, form.btSave}) {
    QVERIFY(button->isVisible());
    QVERIFY2(!text.intersects(placeInWindow(*button, form)), qPrintable(button->objectName()));
  }
}

// A shown, active window, so that its shortcuts take keys.
void activate(TForm1& form) {
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
}

}  // namespace

class ReadingLinesTest : public QObject {
  Q_OBJECT

 private slots:
  void hoveringAStickDescribesItsRecord() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O, form.CO2});
    viewer.plot();
    form.Chart1->replot();
    // CO2 at 1001.5: intensity 0.5E-20, energy 200, air half-width .0700.
    hover(form, pixelOf(*form.Chart1, 1001.5, 0.5e-20 * 1e25) + QPoint(2, 0));
    QCOMPARE(form.Status->shownText(),
             QStringLiteral("CO2 1001.5 cm-1, S 5E-21 cm/molecule, E\" 200 cm-1, "
                            "air HW 0.07 cm-1/atm"));

    // A click on the line copies the description.
    const QPoint onLine = pixelOf(*form.Chart1, 1001.5, 1.0);
    hover(form, onLine);
    testing::press(*form.Chart1, Qt::LeftButton, onLine);
    QCOMPARE(QApplication::clipboard()->text(), form.Status->shownText());

    // Away from lines the cursor's place is shown; leaving the chart clears it.
    hover(form, pixelOf(*form.Chart1, 1002.0, 100.0));
    QVERIFY2(form.Status->shownText().endsWith(" cm/molecule") &&
                 form.Status->shownText().startsWith("1002"),
             qPrintable(form.Status->shownText()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form.Chart1, &leave);
    QCOMPARE(form.Status->shownText(), QString());
  }

  void everyWordOfTheReadoutShowsAtTheDesignSize() {
    // The longest read-out of the sample list between two lines that give the plot a range.
    Viewer viewer(
        std::string(" 2390.000000 0.1000E-21 .07001000.0000     2\r\n"
                    " 2392.445760 0.1179E-22 .05442655.8373     2\r\n"
                    " 2394.000000 0.1000E-21 .07001000.0000     2\r\n"));
    TForm1& form = viewer.form();
    QCOMPARE(form.size(), QSize(696, 511));
    viewer.tick({form.CO2});
    viewer.plot();
    form.Chart1->replot();
    // Zoomed, UndoZoom and Save Chart both show and leave the read-out the least room.
    drag(*form.Chart1, Qt::LeftButton, pixelOf(*form.Chart1, 2392.0, 500),
         pixelOf(*form.Chart1, 2393.0, 50));
    QVERIFY(form.bZoom);
    form.ActionList1Update();
    QApplication::processEvents();
    // The controls keep their places at the window's design size.
    const std::pair<const QWidget*, QRect> places[] = {
        {form.findChild<QWidget*>(QStringLiteral("ToolBar1")), {0, 0, 696, 40}},
        {form.Chart1, {0, 40, 696, 441}},
        {form.findChild<QWidget*>(QStringLiteral("ToolBar2")), {0, 481, 696, 30}},
        {form.btUndoZoom, {0, 481, 80, 30}},
        {form.btOpen, {80, 481, 80, 30}},
        {form.btSave, {546, 481, 150, 30}}};
    for (const auto& [widget, place] : places) {
      QCOMPARE(placeInWindow(*widget, form), place);
    }

    form.Chart1->replot();
    hover(form, pixelOf(*form.Chart1, 2392.44576, 1.179e-23 * 1e25) + QPoint(2, 0));
    const QString sentence = QStringLiteral(
        "CO2 2392.44576 cm-1, S 1.179E-23 cm/molecule, E\" 2655.8373 cm-1, air HW 0.0544 cm-1/atm");
    QCOMPARE(form.Status->shownText(), sentence);
    checkEveryWordShows(form, sentence);
    if (QTest::currentTestFailed()) return;

    // A catalogue line's read-out, with its isotopologue and assignment.
    const QString catalogue = QStringLiteral(
        "H2(16O) 2041.28836 cm-1, S 1.571E-21 cm/molecule, E\" 1059.8353 cm-1, "
        "air HW 0.052 cm-1/atm, 0 1 0 <- 0 0 0, 8 6 3 <- 7 5 2");
    form.Status->setReadout(catalogue);
    checkEveryWordShows(form, catalogue);

    // The lines follow the room the bar leaves them: without UndoZoom the catalogue line keeps
    // more of its units.
    form.btUndoZoom->click();
    form.ActionList1Update();
    QApplication::processEvents();
    QVERIFY(!form.btUndoZoom->isVisible());
    form.Status->setReadout(catalogue);
    const auto* label = form.findChild<QLabel*>(QStringLiteral("StatusText"));
    QVERIFY2(label->text().contains(QStringLiteral("cm/molecule")), qPrintable(label->text()));
  }

  void aLargerFontMakesTheBottomBarTallEnoughForTwoLines() {
    // The application's font comes back however the test ends.
    const struct UsualFont {
      QFont font = QApplication::font();
      ~UsualFont() { QApplication::setFont(font); }
    } usual;
    QFont larger = usual.font;
    larger.setPointSizeF(usual.font.pointSizeF() * 1.5);
    QApplication::setFont(larger);
    Viewer viewer;
    TForm1& form = viewer.form();
    const auto* bar = form.findChild<QWidget*>(QStringLiteral("ToolBar2"));
    QVERIFY(bar->height() >= 2 * bar->fontMetrics().lineSpacing());
    QCOMPARE(form.Chart1->pos(), QPoint(0, 40));
    QCOMPARE(bar->geometry().bottom(), form.height() - 1);
    QVERIFY(bar->geometry().top() > form.Chart1->geometry().bottom());
    form.Status->setReadout(
        QStringLiteral("CO2 2392.44576 cm-1, S 1.179E-23 cm/molecule, E\" 2655.8373 cm-1, "
                       "air HW 0.0544 cm-1/atm"));
    const auto* label = form.findChild<QLabel*>(QStringLiteral("StatusText"));
    QCOMPARE(label->text().count(QLatin1Char('\n')), 1);
  }

  void hoveringASquareDescribesItsRecordAndDimmedSeriesAreIgnored() {
    Viewer viewer;
    TForm1& form = viewer.form();
    form.ComboBox1->setCurrentIndex(1);
    viewer.tick({form.O3});
    viewer.plot();
    form.Chart1->replot();
    const QPoint square = pixelOf(*form.Chart1, 1002.5, 300.0);
    hover(form, square + QPoint(3, -3));
    QVERIFY2(form.Status->shownText().startsWith("O3 1002.5 cm-1, S 2.5E-23 cm/molecule, E\" 300 "),
             qPrintable(form.Status->shownText()));

    form.Chart1ClickLegend(0);  // dims O3
    hover(form, square);
    QVERIFY2(!form.Status->shownText().startsWith("O3"), qPrintable(form.Status->shownText()));
  }

  void aLineWhoseFileVanishedIsUnavailable() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();
    form.Chart1->replot();
    std::remove(form.gsFname.c_str());
    hover(form, pixelOf(*form.Chart1, 1000.5, 0.1234e-19 * 1e25));
    QCOMPARE(form.Status->shownText(), QStringLiteral("line details unavailable"));
    QVERIFY(viewer.prompts.errors.isEmpty());
  }

  void keysRunTheirButtonsAndGestures() {
    Viewer viewer;
    TForm1& form = viewer.form();
    activate(form);
    viewer.tick({form.H2O, form.CO2, form.O3});
    form.Edit1->setFocus();
    QTest::keyClick(form.Edit1, Qt::Key_Return);  // Enter in a range field plots
    QTRY_COMPARE(form.countProcessed, 5);
    form.Chart1->setFocus();
    form.Chart1->replot();

    // Right scrolls by a tenth of the width, as a scroll gesture: the fields follow, no zoom.
    const double width = form.Chart1->axisMaximum(ChartAxisId::Bottom) -
                         form.Chart1->axisMinimum(ChartAxisId::Bottom);
    const double minimum = form.Chart1->axisMinimum(ChartAxisId::Bottom);
    QTest::keyClick(&form, Qt::Key_Right);
    QCOMPARE(form.Chart1->axisMinimum(ChartAxisId::Bottom), minimum + width / 10);
    QCOMPARE(form.Edit1->text(), QString::fromStdString(rangeFieldText(minimum + width / 10)));
    QVERIFY(!form.bZoom);

    // + zooms by 2 around the centre, as a zoom gesture: the fields follow and UndoZoom shows.
    QTest::keyClick(&form, Qt::Key_Plus);
    QVERIFY(form.bZoom);
    QCOMPARE(form.Chart1->axisMaximum(ChartAxisId::Bottom) -
                 form.Chart1->axisMinimum(ChartAxisId::Bottom),
             width / 2);
    QCOMPARE(fields(form),
             QString::fromStdString(rangeFieldText(form.Chart1->axisMinimum(ChartAxisId::Bottom)) +
                                    ".." +
                                    rangeFieldText(form.Chart1->axisMaximum(ChartAxisId::Bottom))));
    form.ActionList1Update();

    // Escape runs UndoZoom: the last plot's range comes back.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.bZoom);
    QCOMPARE(fields(form), QStringLiteral("1000.5..1004.5"));

    // Ctrl+S saves as the button does.
    viewer.prompts.saveAnswers.push_back(QString::fromStdString(viewer.dir.path("keys")));
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(QString::fromStdString(viewer.dir.path("keys.bmp"))));
  }

  void keysWithoutTheirButtonDoNothing() {
    Viewer viewer;
    TForm1& form = viewer.form();
    activate(form);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);  // no plot yet: no Save Chart
    QVERIFY(viewer.prompts.requests.size() == 1);            // only the start-up prompt
    form.Edit1->setFocus();
    QTest::keyClick(form.Edit1, Qt::Key_Return);  // no molecule ticked: no plot button
    QCOMPARE(form.Chart1->titleLine(1), QString());
  }

  void aDroppedListReplacesTheOpenOne() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();
    drag(*form.Chart1, Qt::LeftButton, {200, 100}, {400, 300});
    QVERIFY(form.bZoom);
    const std::string other = viewer.dir.write(
        "other.reduced",
        records({{.wavenumber = "2000.25"}, {.wavenumber = "2100.75", .molecule = "2"}}));
    drop(form, other);
    QVERIFY(viewer.prompts.errors.isEmpty());
    QCOMPARE(form.gsFname, other);
    QCOMPARE(fields(form), QStringLiteral("2000.25..2100.75"));
    QCOMPARE(form.WvMin, 2000.25);
    QCOMPARE(form.countProcessed, 0);
    QVERIFY(!form.bZoom);
    QCOMPARE(viewer.points(form.BarSeries[0]), 0);
    viewer.plot();
    QCOMPARE(form.countProcessed, 1);
  }

  void aDroppedFileThatCannotBeOpenedChangesNothing() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();
    const std::string before = form.gsFname;
    drop(form, viewer.dir.write("empty.reduced", ""));
    QCOMPARE(viewer.prompts.errors, QStringList{"'' is not a valid floating point value."});
    QCOMPARE(form.gsFname, before);
    QCOMPARE(fields(form), QStringLiteral("1000.5..1004.5"));
    QCOMPARE(viewer.points(form.BarSeries[0]), 2);
  }

  // Reproduces a fault: after a zoom, a typed range was plotted and counted but the bottom axis
  // stayed at the zoomed range, so none of the plotted lines was in view.
  void aTypedRangeAfterAZoomIsShown() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O, form.CO2, form.O3});
    viewer.plot();
    form.Chart1->replot();
    drag(*form.Chart1, Qt::LeftButton, pixelOf(*form.Chart1, 1000.6, 1e5),
         pixelOf(*form.Chart1, 1001.0, 10));
    QVERIFY(form.bZoom);
    for (const auto& [field, text] : std::initializer_list<std::pair<QLineEdit*, QString>>{
             {form.Edit1, "1003"}, {form.Edit2, "1004.6"}}) {
      field->selectAll();
      QTest::keyClicks(field, text);  // typed: a text set by the program would not count
    }
    viewer.plot();
    QCOMPARE(form.countProcessed, 2);
    QCOMPARE(form.Chart1->axisMinimum(ChartAxisId::Bottom), 1003.0);
    QCOMPARE(form.Chart1->axisMaximum(ChartAxisId::Bottom), 1004.6);
    form.btUndoZoom->click();
    QCOMPARE(fields(form), QStringLiteral("1003..1004.6"));
  }

  void tooltipsNameWhatTheIconsDo() {
    Viewer viewer;
    TForm1& form = viewer.form();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             form.MasterButton, form.btPlot, form.Edit1, form.Edit2, form.ComboBox1}) {
      QVERIFY2(!widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
    }
    QVERIFY(form.btPlot->toolTip().contains("Enter"));
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::ReadingLinesTest)
#include "reading_lines_test.moc"
