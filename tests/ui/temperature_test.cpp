// The temperature chosen in the drawer: the intensities and the axis caption
// at it, refusals, and the choice remembered between runs.
#include <QSettings>
#include <QtTest>

#include "ui/viewer_settings.h"
#include "viewer_fixture.h"

namespace nelvo {

using testing::Viewer;

class TemperatureTest : public QObject {
  Q_OBJECT

  static void setTemperature(TForm1& form, const QString& kelvin) {
    form.TemperatureEdit->setText(kelvin);
    emit form.TemperatureEdit->editingFinished();
    // A plot on screen is rescanned on its worker: wait for it to end.
    QVERIFY(QTest::qWaitFor([&form] { return !form.isScanning(); }, 120000));
    form.ActionList1Update();
  }

 private slots:
  void init() { QSettings(QStringLiteral("NELVO"), QStringLiteral("nelvo-viewer")).clear(); }

  void theCaptionAndThePlotFollowTheTemperature() {
    Viewer viewer;
    TForm1& form = viewer.form();
    QCOMPARE(form.TemperatureEdit->text(), QStringLiteral("296"));
    QCOMPARE(form.TemperatureEdit->objectName(), QStringLiteral("TemperatureEdit"));
    QVERIFY(!form.TemperatureEdit->accessibleName().isEmpty());
    viewer.tick({form.H2O});
    viewer.plot();
    QCOMPARE(form.Chart1->axisCaption(ChartAxisId::Left),
             QStringLiteral("Intensity (cm/molecule) at 296K"));
    const double strongestAt296 = form.Chart1->axisMaximum(ChartAxisId::Left);

    // Applied at once to the plot on screen.
    setTemperature(form, QStringLiteral("1000"));
    QCOMPARE(form.Chart1->axisCaption(ChartAxisId::Left),
             QStringLiteral("Intensity (cm/molecule) at 1000K"));
    QCOMPARE(viewer.points(form.BarSeries[0]), std::int64_t{2});
    QVERIFY(form.Chart1->axisMaximum(ChartAxisId::Left) != strongestAt296);

    setTemperature(form, QStringLiteral("296"));
    QCOMPARE(form.Chart1->axisCaption(ChartAxisId::Left),
             QStringLiteral("Intensity (cm/molecule) at 296K"));
    QCOMPARE(form.Chart1->axisMaximum(ChartAxisId::Left), strongestAt296);
  }

  // Outside the partition sums of a ticked molecule: a message naming it and
  // its limit, and nothing changes.
  void aTemperatureTheTablesDoNotCoverIsRefused() {
    Viewer viewer;
    TForm1& form = viewer.form();
    viewer.tick({form.H2O, form.O3});
    viewer.plot();
    const double strongest = form.Chart1->axisMaximum(ChartAxisId::Left);
    setTemperature(form, QStringLiteral("4000"));
    QCOMPARE(viewer.prompts.errors,
             QStringList{QStringLiteral("4000 K is above 3500 K, the highest temperature the "
                                        "partition sums of O3 cover.")});
    QCOMPARE(form.TemperatureEdit->text(), QStringLiteral("296"));
    QCOMPARE(form.Chart1->axisCaption(ChartAxisId::Left),
             QStringLiteral("Intensity (cm/molecule) at 296K"));
    QCOMPARE(form.Chart1->axisMaximum(ChartAxisId::Left), strongest);
    QCOMPARE(ViewerSettings::temperature(), 296.0);
  }

  void theTemperatureIsRememberedBetweenRuns() {
    {
      Viewer viewer;
      setTemperature(viewer.form(), QStringLiteral("1500.5"));
    }
    Viewer again;
    TForm1& form = again.form();
    QCOMPARE(form.TemperatureEdit->text(), QStringLiteral("1500.5"));
    again.tick({form.CO2});
    again.plot();
    QCOMPARE(form.Chart1->axisCaption(ChartAxisId::Left),
             QStringLiteral("Intensity (cm/molecule) at 1500.5K"));
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::TemperatureTest)
#include "temperature_test.moc"
