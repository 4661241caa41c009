// The intensity axis's lower edge chosen in the drawer, remembered between
// runs, and the notices about lines the chart does not show.
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "viewer_fixture.h"

namespace nelvo {

using testing::records;
using testing::Viewer;

namespace {

// Three strong lines and two weak ones (1E-27 and 3E-29 cm/molecule).
std::string weakAndStrong() {
  return records({{.wavenumber = "1000.5", .intensity = "0.1E-19"},
                  {.wavenumber = "1001.5", .intensity = "0.1E-26"},
                  {.wavenumber = "1002.5", .intensity = "0.2E-20"},
                  {.wavenumber = "1003.5", .intensity = "0.3E-28"},
                  {.wavenumber = "1004.5", .intensity = "0.4E-21"}});
}

}  // namespace

class AxisEdgeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QSettings(QStringLiteral("NELVO"), QStringLiteral("nelvo-viewer")).clear(); }

  void theDefaultEdgeIsUnchangedAndTheWeakLinesAreCounted() {
    Viewer viewer(weakAndStrong());
    TForm1& form = viewer.form();
    QVERIFY(form.AxisEdgeFixed->isChecked());
    viewer.tick({form.H2O});
    viewer.plot();
    QCOMPARE(form.Chart1->axisMinimum(ChartAxisId::Left), 1.0);  // 1E-25 cm/molecule
    QCOMPARE(form.Status->notice(), QStringLiteral("2 of 5 lines lie below 1E-25"));
  }

  void theWeakestLineChoiceShowsEveryLineAtOnceAndIsRemembered() {
    {
      Viewer viewer(weakAndStrong());
      TForm1& form = viewer.form();
      viewer.tick({form.H2O});
      viewer.plot();
      form.AxisEdgeWeakest->click();
      form.Chart1->replot();
      // The power of ten at or below 3E-29 cm/molecule, times 1e25.
      QCOMPARE(form.Chart1->axisMinimum(ChartAxisId::Left), 1e-4);
      QCOMPARE(form.Status->notice(), QString());
    }
    Viewer again(weakAndStrong());
    QVERIFY(again.form().AxisEdgeWeakest->isChecked());
    again.tick({again.form().H2O});
    again.plot();
    QCOMPARE(again.form().Chart1->axisMinimum(ChartAxisId::Left), 1e-4);
  }

  // Settings files written before the choice had one text form name the
  // weakest edge "weakestLine"; the choice is now written "weakest".
  void anEarlierSettingsFileKeepsItsChoice() {
    QSettings settings(QStringLiteral("NELVO"), QStringLiteral("nelvo-viewer"));
    settings.setValue(QStringLiteral("intensityAxis/lowerEdge"), QStringLiteral("weakestLine"));
    settings.sync();
    Viewer viewer(weakAndStrong());
    TForm1& form = viewer.form();
    QVERIFY(form.AxisEdgeWeakest->isChecked());
    form.AxisEdgeFixed->click();
    form.AxisEdgeWeakest->click();
    settings.sync();
    QCOMPARE(settings.value(QStringLiteral("intensityAxis/lowerEdge")).toString(),
             QStringLiteral("weakest"));
  }

  // Reproduces a fault: an intensity that overflowed once scaled left a partial chart while the
  // title counted every line, with nothing said.
  // Reproduces a fault: a settings file that is a FIFO blocked the viewer before
  // any window showed.
  void aSettingsFileThatIsNoRegularFileLeavesTheDefaults() {
    const QByteArray path =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          QStringLiteral("/NELVO/nelvo-viewer.conf"));
    ::unlink(path.constData());
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    ::alarm(20);  // a blocking open ends the test run instead of hanging it
    {
      Viewer viewer(weakAndStrong());
      QVERIFY(viewer.form().AxisEdgeFixed->isChecked());
      viewer.form().AxisEdgeWeakest->click();  // not kept, and never blocks
      QVERIFY(viewer.form().AxisEdgeWeakest->isChecked());
    }
    ::alarm(0);
    struct stat info {};
    QCOMPARE(::stat(path.constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    ::unlink(path.constData());
  }

  void linesOutOfTheChartsReachAreSaid() {
    Viewer viewer(records({{.wavenumber = "1000.5", .intensity = "0.1E-19"},
                           {.wavenumber = "1001.5", .intensity = "0.1E+300"}}));
    TForm1& form = viewer.form();
    viewer.tick({form.H2O});
    viewer.plot();
    QCOMPARE(form.Chart1->titleLine(1), QStringLiteral("H2O : 2 lines"));
    QVERIFY2(form.Status->notice().startsWith(
                 "1 of 2 lines cannot be shown: their values are out of the chart's reach"),
             qPrintable(form.Status->notice()));
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::AxisEdgeTest)
#include "axis_edge_test.moc"
