#include <QLocale>
#include <QTest>
#include <cmath>
#include <vector>

#include "chart/line_chart.h"

using nelvo::ChartAxisId;
using nelvo::LineChart;
using nelvo::SeriesStyle;

namespace {

// Sets the default locale for the life of the object.
class DefaultLocale {
 public:
  explicit DefaultLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
  ~DefaultLocale() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

// The labels the hook saw during one render, with what it returned.
struct SeenLabels {
  std::vector<LineChart::TickLabel> left;
  std::vector<LineChart::TickLabel> bottom;
};

// Renders with a hook that records every label and writes the left ones as the window does for
// intensities: the tick value divided by the scale factor 1e25.
SeenLabels renderWithRecordingHook(LineChart& chart) {
  SeenLabels seen;
  chart.setTickLabelHook([&](const LineChart::TickLabel& label) {
    if (label.axis == ChartAxisId::Left) {
      seen.left.push_back(label);
      return QString::number(label.value / 1e25, 'g', 15);
    }
    seen.bottom.push_back(label);
    return label.text;
  });
  chart.renderImage();
  chart.setTickLabelHook(nullptr);
  return seen;
}

const LineChart::TickLabel* labelAt(const std::vector<LineChart::TickLabel>& labels, double value) {
  for (const LineChart::TickLabel& label : labels)
    if (label.value == value) return &label;
  return nullptr;
}

}  // namespace

class TickLabelTest : public QObject {
  Q_OBJECT

 private slots:
  void labelsComeFromTheTickValue_data();
  void labelsComeFromTheTickValue();
  void aTextHookStillGetsTheText();
};

void TickLabelTest::labelsComeFromTheTickValue_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("thousandth");  // 1E-3 as "0.###" in the locale
  QTest::addColumn<QString>("minusOne");    // -1 as "0.###" in the locale
  QTest::newRow("ar_EG") << "ar_EG" << QString::fromUtf8("0\u066b001")
                         << QString::fromUtf8("\u061c-1");
  QTest::newRow("fa_IR") << "fa_IR" << QString::fromUtf8("0\u066b001")
                         << QString::fromUtf8("\u200e\u22121");
  QTest::newRow("ps_AF") << "ps_AF" << QString::fromUtf8("0\u066b001")
                         << QString::fromUtf8("\u200e-\u200e1");
  QTest::newRow("sv_SE") << "sv_SE"
                         << "0,001" << QString::fromUtf8("\u22121");
  QTest::newRow("de_DE") << "de_DE"
                         << "0,001"
                         << "-1";
  QTest::newRow("C") << "C"
                     << "0.001"
                     << "-1";
}

// Reproduces wrong left-axis labels, with no error, in locales whose decimal separator is
// neither '.' nor ',' or whose minus sign is not '-': the hook read the text back.
void TickLabelTest::labelsComeFromTheTickValue() {
  QFETCH(QString, locale);
  QFETCH(QString, thousandth);
  QFETCH(QString, minusOne);
  const DefaultLocale scope(locale);

  LineChart chart;
  chart.resize(400, 500);
  chart.setLeftAxisLogarithmic(true);
  const int s = chart.addSeries(SeriesStyle::Sticks, Qt::red);
  chart.addPoint(s, 1, 1e-3);
  chart.addPoint(s, 2, 100);
  chart.setAxisLimits(ChartAxisId::Left, 1e-5, 100);
  SeenLabels seen = renderWithRecordingHook(chart);

  // Every power of ten of the axis is labelled from its exact value.
  for (int power = -5; power <= 2; ++power) {
    const double value = std::pow(10.0, power);
    const LineChart::TickLabel* label = labelAt(seen.left, value);
    QVERIFY2(label, qPrintable(QString::number(value)));
    QVERIFY(chart.yAxis->tickVectorLabels().contains(QString::number(value / 1e25, 'g', 15)));
  }
  QCOMPARE(labelAt(seen.left, 1e-3)->text, thousandth);
  QCOMPARE(labelAt(seen.left, 1e-5)->text, QString("0"));  // "0.###" has no room for 1E-5
  QVERIFY(chart.yAxis->tickVectorLabels().contains("1e-28"));
  QVERIFY(chart.yAxis->tickVectorLabels().contains("1e-30"));
  QVERIFY(!seen.bottom.empty());

  // A negative tick carries its value whatever the locale's minus sign.
  chart.setLeftAxisLogarithmic(false);
  chart.setAxisLimits(ChartAxisId::Left, -2, 2);
  seen = renderWithRecordingHook(chart);
  const LineChart::TickLabel* minus = labelAt(seen.left, -1);
  QVERIFY(minus);
  QCOMPARE(minus->text, minusOne);
  QVERIFY(chart.yAxis->tickVectorLabels().contains("-1e-25"));
}

void TickLabelTest::aTextHookStillGetsTheText() {
  const DefaultLocale scope("sv_SE");
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(false);
  chart.setAxisLimits(ChartAxisId::Left, -1, 1);
  chart.setAxisLimits(ChartAxisId::Bottom, 0, 1);
  QStringList texts;
  chart.setAxisLabelHook([&](ChartAxisId axis, const QString& text) {
    if (axis == ChartAxisId::Left) texts << text;
    return text;
  });
  chart.renderImage();
  QVERIFY(texts.contains(QString::fromUtf8("\u22120,5")));
  QVERIFY(texts.contains("0,5"));
}

QTEST_MAIN(TickLabelTest)
#include "tick_label_test.moc"
