#pragma once

// A started window on a small line list, with scripted prompts.
#include <QTest>
#include <memory>

#include "scripted_prompts.h"
#include "support/line_list_fixture.h"
#include "ui/startup.h"

namespace nelvo::testing {

// Five lines: H2O at 1000.5 and 1003.5, CO2 at 1001.5, O3 at 1002.5 and 1004.5.
inline std::string fiveLines() {
  return records({{"1000.5", "0.1234E-19", "100.5", "1"},
                  {"1001.5", "0.5E-20", "200", "2"},
                  {"1002.5", "0.25E-22", "300", "3"},
                  {"1003.5", "0.1E-18", "400", "1"},
                  {"1004.5", "0.3E-21", "500", "3"}});
}

// A started window on bytes, opened through the prompt and shown.
struct Viewer {
  TempDir dir;
  ScriptedPrompts prompts;
  std::unique_ptr<TForm1> window;

  explicit Viewer(const std::string& bytes = fiveLines()) {
    prompts.openAnswers.push_back(QString::fromStdString(dir.write("lines.reduced", bytes)));
    window = startViewer(prompts, std::nullopt).window;
    if (window) window->show();
  }
  TForm1& form() { return *window; }

  void tick(std::initializer_list<QCheckBox*> boxes) {
    for (QCheckBox* box : boxes) box->setChecked(true);
    form().ActionList1Update();
  }
  // The plot button as a user presses it: the refresh, then the command,
  // waited for until its scan has ended and the plot is made.
  void plot() {
    form().ActionPlotSticks->trigger();
    QVERIFY(QTest::qWaitFor([this] { return !form().isScanning(); }, 120000));
  }
  std::int64_t points(int series) const { return window->Chart1->pointCount(series); }
};

}  // namespace nelvo::testing
