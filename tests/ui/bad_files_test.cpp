// Damaged line lists, and line lists that change while the viewer has them
// open: each ends in the right box or is skipped, keeps what it should, and
// leaves the viewer usable.
#include <QtTest>
#include <filesystem>

#include "viewer_fixture.h"

namespace nelvo {

using testing::Line;
using testing::records;
using testing::Viewer;

namespace {

// Two good H2O lines at 10 and 20 ahead of whatever a case appends.
const std::string kTwoGoodLines = records({{.wavenumber = "10"}, {.wavenumber = "20"}});

}  // namespace

class BadFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void plottingADamagedLineList_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("from");   // the lower range field
    QTest::addColumn<QString>("error");  // empty: the plot succeeds
    QTest::addColumn<int>("points");     // H2O points in the chart afterwards
    QTest::addColumn<int>("processed");  // countProcessed afterwards

    const auto row = [](const char* name, const std::string& bytes, const char* from,
                        const char* error, int points, int processed) {
      QTest::newRow(name) << QByteArray::fromStdString(bytes) << QString(from) << QString(error)
                          << points << processed;
    };
    row("bad wavenumber before the range",
        kTwoGoodLines + records({{.wavenumber = "2O"}, {.wavenumber = "30"}}), "25",
        "'          2O' is not a valid floating point value.", 0, 0);
    row("bad intensity in a taken line",
        kTwoGoodLines + records({{.wavenumber = "30", .intensity = "0.12.3E-20"}}), "0",
        "'0.12.3E-20' is not a valid floating point value.", 2, 0);
    row("D exponent", kTwoGoodLines + records({{.wavenumber = "30", .intensity = "0.1234D-19"}}),
        "0", "'0.1234D-19' is not a valid floating point value.", 2, 0);
    row("molecule that is not a number",
        kTwoGoodLines + records({{.wavenumber = "30", .molecule = "?"}}), "0",
        "'?' is not a valid integer value.", 2, 0);
    row("molecule numbers 0, 4 and 9 are skipped",
        kTwoGoodLines + records({{.wavenumber = "30", .molecule = "0"},
                                 {.wavenumber = "40", .molecule = "4"},
                                 {.wavenumber = "50", .molecule = "9"}}),
        "0", "", 2, 2);
    row("partial last record is never read", kTwoGoodLines + "      30.000 0.1", "0", "", 2, 2);
    row("NUL bytes", kTwoGoodLines + std::string(46, '\0'), "0",
        "'\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0' is not a valid floating point value.", 2, 0);
    // CR-only line ends make 45-byte lines: the second record ends inside the third line,
    // so its molecule text is empty.
    std::string crOnly = testing::record({.wavenumber = "10"});
    crOnly.pop_back();
    crOnly = crOnly + crOnly.substr(0, 44) + "\r" + crOnly.substr(0, 44) + "\r";
    row("CR-only line ends", crOnly, "0", "'' is not a valid integer value.", 1, 0);
    // Reproduces a fault: bytes of 0x80 and above were decoded as UTF-8 and shown as U+FFFD.
    QTest::newRow("a byte above 0x7F shows as itself")
        << QByteArray::fromStdString(kTwoGoodLines + records({{.wavenumber = "30",
                                                               .intensity = "0.12\xe9"
                                                                            "E-20"}}))
        << QString("0")
        << QString::fromLatin1(
               "'0.12\xe9"
               "E-20' is not a valid floating point value.")
        << 2 << 0;
  }

  void plottingADamagedLineList() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, from);
    QFETCH(QString, error);
    QFETCH(int, points);
    QFETCH(int, processed);
    Viewer viewer(records({{.wavenumber = "5"}, {.wavenumber = "50"}}));
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();  // a good plot first, whose title a failed plot keeps
    const QString title = form.Chart1->titleLine(1);

    std::filesystem::resize_file(form.gsFname, 0);
    viewer.dir.write("lines.reduced", bytes.toStdString());
    form.Edit1->setText(from);
    form.Edit2->setText(QStringLiteral("1e9"));
    viewer.plot();
    QCOMPARE(viewer.prompts.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(viewer.points(form.BarSeries[0]), points);
    QCOMPARE(form.countProcessed, processed);
    if (!error.isEmpty()) QCOMPARE(form.Chart1->titleLine(1), title);

    // The viewer goes on: a good file plots again.
    viewer.dir.write("lines.reduced", records({{.wavenumber = "7"}}));
    form.Edit1->setText(QStringLiteral("0"));
    viewer.plot();
    QCOMPARE(form.countProcessed, 1);
  }

  void aDeletedLineListKeepsTheChart() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();
    std::filesystem::remove(form.gsFname);
    viewer.plot();
    QCOMPARE(viewer.prompts.errors, QStringList{"The specified file was not found."});
    QCOMPARE(viewer.points(form.BarSeries[0]), 2);
    QCOMPARE(form.countProcessed, 2);
  }

  void aReplacedLineListShowsItsNewContent() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();
    const std::string replacement = viewer.dir.write(
        "other.reduced",
        records({{.wavenumber = "1001"}, {.wavenumber = "1002"}, {.wavenumber = "1003"}}));
    std::filesystem::rename(replacement, form.gsFname);
    viewer.plot();
    QCOMPARE(viewer.points(form.BarSeries[0]), 3);
  }

  void aTruncatedLineListEndsAtItsLastWholeRecord() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O, form.CO2, form.O3});
    std::filesystem::resize_file(form.gsFname, 3 * 46 + 20);
    viewer.plot();
    QVERIFY(viewer.prompts.errors.isEmpty());
    QCOMPARE(form.countProcessed, 3);
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::BadFilesTest)
#include "bad_files_test.moc"
