// The "Lines in view" window on large lists: opening it and drawing its first
// screen with every line of a 46-million-line file in view (target <= 50 ms),
// sorting 10 million rows by intensity (target <= 1.5 s on two processors),
// and scrolling the sorted table to a row anywhere (target <= 16 ms, one
// frame). Baseline: reading the same 10 million records' intensities in file
// order, the least a sort must do.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QEventLoop>
#include <QScrollBar>
#include <cstdlib>
#include <random>

#include "bench_files.h"
#include "linelist/line_record.h"
#include "qt_bench_main.h"
#include "ui/lines_window.h"
#include "viewer/reduced_row_source.h"

namespace nelvo::bench {
namespace {

class NoPrompts : public UserPrompts {
 public:
  std::optional<QString> askOpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<QString> askSaveFile(const FileRequest&) override { return std::nullopt; }
  std::optional<QString> askText(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  void showMessage(const QString&, const QString&) override {}
  void showError(const QString&) override {}
  void showFatalError(const QString&) override {}
};

std::int64_t lines(const char* variable, std::int64_t fallback) {
  const char* value = std::getenv(variable);
  return value ? std::atoll(value) : fallback;
}

const MoleculeSelection kAll{true, true, true};

// Runs the event loop until window has shown the rows asked for.
void waitForRows(LinesWindow& window) {
  QEventLoop loop;
  QObject::connect(&window, &LinesWindow::rowsShown, &loop, &QEventLoop::quit);
  if (window.isBusy()) loop.exec();
}

// Every cell of the rows on screen, as the view paints them.
void readScreen(LinesWindow& window) {
  QAbstractItemModel* model = window.table()->model();
  const int first = window.table()->rowAt(0);
  const int last = window.table()->rowAt(window.table()->viewport()->height() - 1);
  for (int row = std::max(first, 0); row <= std::max(last, first); ++row) {
    for (int column = 0; column < model->columnCount(); ++column) {
      benchmark::DoNotOptimize(model->index(row, column).data());
    }
  }
  window.table()->viewport()->repaint();
}

// From the request to the first screen drawn, every line of the file in view.
void BM_OpenTableFirstScreen(benchmark::State& state) {
  const std::string path = benchFile("reduced", lines("NELVO_TABLE_LINES", 46'000'000));
  NoPrompts prompts;
  for (auto _ : state) {
    LinesWindow window(prompts, nullptr);
    window.resize(640, 420);
    window.show();
    window.showView(
        {std::make_shared<ReducedRowSource>(path, TemperatureScaling{}), 0.0, 1e9, kAll});
    waitForRows(window);
    readScreen(window);
    state.counters["rows"] = static_cast<double>(window.model()->rows().size());
  }
}

// The least a sort of the rows by intensity reads: each intensity once, in order.
void BM_ReadIntensities(benchmark::State& state) {
  const MappedRecords records(benchFile("reduced", lines("NELVO_SORT_LINES", 10'000'000)));
  RunBuffer buffer;
  for (auto _ : state) {
    double sum = 0.0;
    for (std::int64_t first = 0; first < records.count(); first += 1 << 16) {
      const std::int64_t count = std::min<std::int64_t>(1 << 16, records.count() - first);
      records.visitRecords(first, count, buffer, [&](const char* text) {
        for (std::int64_t k = 0; k < count; ++k) sum += recordIntensity({text + k * 46, 46});
      });
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_SortByIntensity(benchmark::State& state) {
  const ReducedRowSource source(benchFile("reduced", lines("NELVO_SORT_LINES", 10'000'000)), {});
  WorkProgress progress;
  const LinesInView all = source.linesInView(0.0, 1e9, kAll, progress);
  for (auto _ : state) {
    WorkProgress sortProgress;
    benchmark::DoNotOptimize(source.sortedBy(all, ReducedRowSource::kIntensity,
                                             SortDirection::Descending, sortProgress));
  }
  state.counters["rows"] = static_cast<double>(all.size());
}

// A jump of the table sorted by intensity to rows anywhere, each drawn.
void BM_ScrollToAnyRow(benchmark::State& state) {
  const std::string path = benchFile("reduced", lines("NELVO_SORT_LINES", 10'000'000));
  NoPrompts prompts;
  LinesWindow window(prompts, nullptr);
  window.resize(640, 420);
  window.show();
  window.showView({std::make_shared<ReducedRowSource>(path, TemperatureScaling{}), 0.0, 1e9, kAll});
  waitForRows(window);
  window.sortByColumn(ReducedRowSource::kIntensity);
  waitForRows(window);
  std::mt19937_64 random(7);
  QScrollBar* bar = window.rowScrollBar();
  for (auto _ : state) {
    bar->setValue(static_cast<int>(random() % static_cast<std::uint64_t>(bar->maximum() + 1)));
    readScreen(window);
  }
}

BENCHMARK(BM_OpenTableFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadIntensities)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByIntensity)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollToAnyRow)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace nelvo::bench

NELVO_QT_BENCHMARK_MAIN()
