// Points filled away from the chart, on another thread, and handed to it at once.
#include "chart/series_fill.h"

#include <QtTest>
#include <random>
#include <thread>

#include "chart/line_chart.h"

namespace nelvo {

class SeriesFillTest : public QObject {
  Q_OBJECT

 private slots:
  void anAdoptedFillDrawsAndCountsAsAddedPointsDo() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(1000, 1100);
    std::uniform_real_distribution<double> y(1, 1e6);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 20000; ++i) points.emplace_back(x(random), y(random));
    points.emplace_back(1050, std::numeric_limits<double>::infinity());  // undrawable
    points.emplace_back(1e300, 10);                                      // undrawable

    const auto makeChart = [](LineChart& chart, SeriesStyle style) {
      chart.resize(500, 300);
      return chart.addSeries(style, Qt::red);
    };
    for (SeriesStyle style : {SeriesStyle::Sticks, SeriesStyle::Points}) {
      LineChart added;
      const int addedSeries = makeChart(added, style);
      for (const auto& [px, py] : points) added.addPoint(addedSeries, px, py);

      LineChart adopted;
      const int adoptedSeries = makeChart(adopted, style);
      adopted.addPoint(adoptedSeries, 1, 1);  // replaced by the adoption
      SeriesFill fill;
      std::thread worker([&] {
        for (const auto& [px, py] : points) fill.add(px, py);
        fill.prepare();
      });
      worker.join();
      adopted.adoptPoints(adoptedSeries, fill);

      QCOMPARE(adopted.pointCount(adoptedSeries), added.pointCount(addedSeries));
      QCOMPARE(adopted.undrawablePointCount(adoptedSeries), 2);
      QCOMPARE(fill.points().size(), 1);  // the series' old point came back
      QCOMPARE(adopted.renderImage(), added.renderImage());
    }
  }

  void aSwapKeepsTheLevelsOfDetailAndRenewsTheGeneration() {
    PointStore a;
    PointStore b;
    for (int i = 0; i < 1000; ++i) a.append(i, i % 17);
    a.prepare();
    const std::uint64_t before = a.generation();
    a.swap(b);
    QCOMPARE(b.size(), 1000);
    QCOMPARE(a.size(), 0);
    QVERIFY(b.generation() != before && a.generation() != before);
    QCOMPARE(b.yExtrema(0, 1000).maximum, 16.0);
  }
};

}  // namespace nelvo

QTEST_MAIN(nelvo::SeriesFillTest)
#include "series_fill_test.moc"
