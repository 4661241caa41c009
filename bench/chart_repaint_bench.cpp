// One repaint of a 696 x 441 chart after a scroll step of a few pixels, as a person waits for it
// while dragging, with 1, 10 and 46 million sticks over three series on the logarithmic axis
// (target <= 16 ms at 10 million), or 1, 10 and 46 million points (energies) on the linear axis
// (target <= 16 ms at 10 and 46 million), next to the empty chart. "replot" draws the widget's
// layers, "render" draws the whole chart into an image (the save button's path). Memory per point
// is measured while filling. BM_NearestPoint finds the point under the cursor on the same charts
// (target: far below the 2 ms of a whole hover readout at 46 million lines).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "chart/chunk_memory.h"
#include "chart/line_chart.h"
#include "qt_bench_main.h"

namespace nelvo {
namespace {

constexpr int kScrollPixels = 3;

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double statusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return 1024.0 * std::stod(line.substr(field.size() + 1));
  return 0.0;
}

// Lets VmHWM start again from the current resident size.
void resetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

struct FilledChart {
  std::int64_t points = -1;
  SeriesStyle style = SeriesStyle::Sticks;
  std::unique_ptr<LineChart> chart;
  double bytesPerPoint = 0;      // resident growth once filled and drawn
  double peakBytesPerPoint = 0;  // peak growth while filling and drawing
};

// Points in ascending x, dealt round-robin to three series. Sticks take values 1e-5 .. 1e7
// spread evenly in logarithm on the logarithmic axis; points take energies 0 .. 10000 spread
// evenly on the linear axis. The previous chart is dropped first so memory figures stay apart.
FilledChart& chartWith(std::int64_t points, SeriesStyle style) {
  static FilledChart filled;
  if (filled.points == points && filled.style == style) return filled;
  filled = FilledChart{};
  // Hand the previous chart's memory back, so it is not counted as reused.
  releasePooledChunks();
  malloc_trim(0);
  const double before = statusBytes("VmRSS");
  resetPeakMemory();
  auto chart = std::make_unique<LineChart>();
  chart->resize(696, 441);
  const bool sticks = style == SeriesStyle::Sticks;
  chart->setLeftAxisLogarithmic(sticks);
  const QColor colors[] = {Qt::red, Qt::blue, Qt::darkGreen};
  for (const QColor& color : colors) chart->addSeries(style, color);
  std::mt19937_64 rng(2015);
  std::uniform_real_distribution<double> exponent(-5, 7);
  std::uniform_real_distribution<double> energy(0, 10000);
  for (std::int64_t i = 0; i < points; ++i)
    chart->addPoint(static_cast<int>(i % 3), 1000.0 + static_cast<double>(i) * 1e-4,
                    sticks ? std::pow(10.0, exponent(rng)) : energy(rng));
  chart->replot();  // sorts nothing, builds the pyramids
  filled.points = points;
  filled.style = style;
  if (points > 0) {
    filled.bytesPerPoint = (statusBytes("VmRSS") - before) / static_cast<double>(points);
    filled.peakBytesPerPoint = (statusBytes("VmHWM") - before) / static_cast<double>(points);
  }
  filled.chart = std::move(chart);
  return filled;
}

// Alternately forth and back by a few pixels' worth of an axis, as a right drag does.
void scrollStep(LineChart& chart, ChartAxisId axis, int step) {
  const double span = chart.axisMaximum(axis) - chart.axisMinimum(axis);
  const QRect area = chart.xAxis->axisRect()->rect();
  const int pixels = axis == ChartAxisId::Bottom ? area.width() : area.height();
  const double shift = (step % 2 ? -1 : 1) * span * kScrollPixels / pixels;
  chart.setAxisLimits(axis, chart.axisMinimum(axis) + shift, chart.axisMaximum(axis) + shift);
}

void BM_ScrollRepaint(benchmark::State& state) {
  const SeriesStyle style = state.range(2) != 0 ? SeriesStyle::Points : SeriesStyle::Sticks;
  FilledChart& filled = chartWith(state.range(0), style);
  LineChart& chart = *filled.chart;
  const bool render = state.range(1) != 0;
  int step = 0;
  for (auto _ : state) {
    scrollStep(chart, ChartAxisId::Bottom, step++);
    if (render)
      benchmark::DoNotOptimize(chart.renderImage());
    else
      chart.replot(QCustomPlot::rpImmediateRefresh);
  }
  state.SetLabel(std::string(style == SeriesStyle::Points ? "points " : "sticks ") +
                 (render ? "render" : "replot"));
  state.counters["points"] = static_cast<double>(filled.points);
  state.counters["bytes_per_point"] = filled.bytesPerPoint;
  state.counters["peak_bytes_per_point"] = filled.peakBytesPerPoint;
}

// The empty chart is the baseline: axes, labels and legend without data. The third argument
// picks the style: 0 sticks, 1 points.
BENCHMARK(BM_ScrollRepaint)
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1'000'000, 0, 0})
    ->Args({1'000'000, 1, 0})
    ->Args({10'000'000, 0, 0})
    ->Args({10'000'000, 1, 0})
    ->Args({46'000'000, 0, 0})
    ->Args({46'000'000, 1, 0})
    ->Args({1'000'000, 0, 1})
    ->Args({1'000'000, 1, 1})
    ->Args({10'000'000, 0, 1})
    ->Args({10'000'000, 1, 1})
    ->Args({46'000'000, 0, 1})
    ->Args({46'000'000, 1, 1})
    ->ArgNames({"points", "render", "points_style"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// One hover readout's chart part: the point under the cursor among the drawn series, at
// positions spread over the plot area, on the charts of the repaint benchmark.
void BM_NearestPoint(benchmark::State& state) {
  const SeriesStyle style = state.range(1) != 0 ? SeriesStyle::Points : SeriesStyle::Sticks;
  FilledChart& filled = chartWith(state.range(0), style);
  LineChart& chart = *filled.chart;
  for (int s = 0; s < chart.seriesCount(); ++s) chart.setSeriesListedInLegend(s, true);
  chart.replot();
  const QRect area = chart.xAxis->axisRect()->rect();
  int step = 0;
  std::int64_t found = 0;
  for (auto _ : state) {
    const QPoint pos(area.left() + (step * 37) % area.width(),
                     area.top() + (step * 53) % area.height());
    ++step;
    found += chart.nearestPoint(pos).has_value();
  }
  for (int s = 0; s < chart.seriesCount(); ++s) chart.setSeriesListedInLegend(s, false);
  state.SetLabel(style == SeriesStyle::Points ? "points" : "sticks");
  state.counters["points"] = static_cast<double>(filled.points);
  state.counters["found"] = static_cast<double>(found) / std::max(step, 1);
}

BENCHMARK(BM_NearestPoint)
    ->Args({0, 0})
    ->Args({10'000'000, 0})
    ->Args({46'000'000, 0})
    ->Args({10'000'000, 1})
    ->Args({46'000'000, 1})
    ->ArgNames({"points", "points_style"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

// A right drag that moves both axes: each repaint of the points meets a new value axis, so the
// rows of the blocks of points in view are found again, each column's only as far as its squares
// can show them (target <= 16 ms at 10 and 46 million).
void BM_ScrollBothAxesRepaint(benchmark::State& state) {
  FilledChart& filled = chartWith(state.range(0), SeriesStyle::Points);
  LineChart& chart = *filled.chart;
  int step = 0;
  for (auto _ : state) {
    scrollStep(chart, ChartAxisId::Bottom, step);
    scrollStep(chart, ChartAxisId::Left, step++);
    chart.replot(QCustomPlot::rpImmediateRefresh);
  }
  state.SetLabel("points replot");
  state.counters["points"] = static_cast<double>(filled.points);
}

BENCHMARK(BM_ScrollBothAxesRepaint)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Arg(46'000'000)
    ->ArgName("points")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
}  // namespace nelvo

NELVO_QT_BENCHMARK_MAIN()
