// The axes: automatic scaling, the captions and the tick labels' text.
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QTest>

#include "chart/axis_label_text.h"
#include "chart/line_chart.h"
#include "chart_pixels.h"

using nelvo::ChartAxisId;
using nelvo::LineChart;
using nelvo::SeriesStyle;
using nelvo::testing::kBlue;
using nelvo::testing::kRed;
using nelvo::testing::plotArea;

// Tests how LineChart scales its axes from the data, where the left caption is drawn, how axis
// values become tick-label text in a locale, and how a label hook may rewrite labels or fail.
// Scaling and layout take effect at renderImage, so ranges and the plot area are read only after a
// render.
class LineChartAxesTest : public QObject {
  Q_OBJECT

 private slots:
  void automaticScaling();
  void leftCaptionStandsAtTheAxisEnd();
  void axisLabelText_data();
  void axisLabelText();
  void labelHookRewritesLabelsAndMayThrow();
};

void LineChartAxesTest::automaticScaling() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(true);
  const int sticks = chart.addSeries(SeriesStyle::Sticks, kRed);
  const int points = chart.addSeries(SeriesStyle::Points, kBlue);
  // The range before any data, to show that a render without points leaves it unchanged.
  const QCPRange emptyBottom = chart.xAxis->range();
  chart.renderImage();
  QCOMPARE(chart.xAxis->range(), emptyBottom);  // no points: the range stays

  chart.addPoint(sticks, 1200.5, 5);
  chart.addPoint(sticks, 1300.25, 5000);
  chart.renderImage();
  // Bottom limits are exactly the extreme x values, with no padding.
  QCOMPARE(chart.axisMinimum(ChartAxisId::Bottom), 1200.5);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Bottom), 1300.25);
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 1.0);  // sticks count 0
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 5000.0);

  // An unlisted, transparent series counts too.
  chart.setSeriesTransparency(points, 100);
  // x 1100 lowers the bottom minimum and 20000 raises the left maximum, though the series is fully
  // transparent.
  chart.addPoint(points, 1100, 20000);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Bottom), 1100.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 20000.0);

  chart.clearSeries(points);
  chart.clearSeries(sticks);
  // A single value of 0.5, below 1: the log axis still spans one decade, 1 to 10.
  chart.addPoint(sticks, 1, 0.5);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 1.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 10.0);

  // Linear: points from their smallest value, sticks from 0.
  chart.setLeftAxisLogarithmic(false);
  chart.clearSeries(sticks);
  // Points alone set the linear range from their least to their greatest value, 200 to 700.
  chart.addPoint(points, 1, 200);
  chart.addPoint(points, 2, 700);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 200.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 700.0);
  // One stick brings the linear minimum down to 0.
  chart.addPoint(sticks, 3, 300);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 0.0);

  // A manual limit stays; the other follows the data.
  chart.setAxisAutomatic(ChartAxisId::Left, true, false);
  chart.xAxis->setRange(0, 1);
  // The lower -50 gives way to the data's 0 while the upper 1000 is kept, so the first flag covers
  // the minimum and the second the maximum.
  chart.yAxis->setRange(-50, 1000);
  chart.renderImage();
  QCOMPARE(chart.axisMinimum(ChartAxisId::Left), 0.0);
  QCOMPARE(chart.axisMaximum(ChartAxisId::Left), 1000.0);
}

void LineChartAxesTest::leftCaptionStandsAtTheAxisEnd() {
  LineChart chart;
  chart.resize(400, 400);
  chart.setAxisCaption(ChartAxisId::Left, "Intensity");
  // The plot area before the first render, which may still be empty.
  const QRect before = plotArea(chart);
  const QImage image = chart.renderImage();
  const QRect area = plotArea(chart);
  // Laying out the caption moves the plot area right, unless there was no area yet to compare.
  QVERIFY(area.left() > before.left() || before.isEmpty());
  // The caption's band: left of the tick labels, from the plot's top down by the text's length.
  const QFontMetrics metrics(chart.yAxis->labelFont());
  const int textLength = metrics.horizontalAdvance("Intensity");
  // The band is one text line plus 4 pixels wide, counted from the image's left edge.
  const int captionHeight = metrics.height() + 4;  // the caption is the outermost part
  auto darkPixels = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < captionHeight; ++x) dark += image.pixelColor(x, y).lightness() < 128;
    return dark;
  };
  // Dark pixels in the band from the plot's top down the caption's length.
  QVERIFY(darkPixels(area.top(), area.top() + textLength) > 20);
  // None from 3 pixels past the text down to the bottom, so the caption is not centred on the
  // axis.
  QCOMPARE(darkPixels(area.top() + textLength + 3, area.bottom()), 0);
}

void LineChartAxesTest::axisLabelText_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("text");
  // Whole numbers carry no decimal point.
  QTest::newRow("integer") << 2500.0 << "C"
                           << "2500";
  // No digit grouping, even in a locale that groups digits.
  QTest::newRow("no grouping") << 1234567.0 << "de_DE"
                               << "1234567";
  QTest::newRow("fraction") << 0.1 << "C"
                            << "0.1";
  // At most three decimals, rounded: 1234.56789 gives 1234.568.
  QTest::newRow("three decimals") << 1234.56789 << "C"
                                  << "1234.568";
  QTest::newRow("German comma") << 12.5 << "de_DE"
                                << "12,5";
  // Values this small print as 0, with no minus sign for negatives.
  QTest::newRow("tiny") << 1e-5 << "C"
                        << "0";
  QTest::newRow("tiny negative") << -0.0001 << "C"
                                 << "0";
  QTest::newRow("negative") << -3.25 << "C"
                            << "-3.25";
  // Large values are written out in full, never in exponent form.
  QTest::newRow("huge") << 1e25 << "C"
                        << "10000000000000000000000000";
}

void LineChartAxesTest::axisLabelText() {
  QFETCH(double, value);
  QFETCH(QString, locale);
  QFETCH(QString, text);
  // The locale is passed in, so the default locale plays no part here.
  QCOMPARE(nelvo::axisLabelText(value, QLocale(locale)), text);
}

void LineChartAxesTest::labelHookRewritesLabelsAndMayThrow() {
  LineChart chart;
  chart.resize(400, 300);
  chart.setLeftAxisLogarithmic(false);
  const int s = chart.addSeries(SeriesStyle::Points, kRed);
  chart.addPoint(s, 0, 0);
  chart.addPoint(s, 1, 1);
  QStringList left, bottom;
  // The hook sees each label's text and axis, and its return value is what is shown.
  chart.setAxisLabelHook([&](ChartAxisId axis, const QString& text) {
    (axis == ChartAxisId::Left ? left : bottom) << text;
    return "#" + text;
  });
  const QLocale saved;
  // The default locale is switched only around the render, so labels take German decimal commas.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  chart.renderImage();
  QLocale::setDefault(saved);
  // Left ticks between 0 and 1 include 0,2 or 0,5 in German form.
  QVERIFY(left.contains("0,2") || left.contains("0,5"));
  QVERIFY(bottom.contains("0"));
  // The shown labels carry the hook's # prefix.
  QVERIFY(chart.yAxis->tickVectorLabels().contains("#1"));

  // A throwing hook must not end the render.
  chart.setAxisLabelHook([](ChartAxisId, const QString&) -> QString { throw 42; });
  chart.renderImage();
  // After the throw, the label is shown as it was, with no prefix.
  QVERIFY(chart.yAxis->tickVectorLabels().contains("1"));
}

// QTEST_MAIN supplies main, which runs each private slot as a test.
QTEST_MAIN(LineChartAxesTest)
#include "line_chart_axes_test.moc"
