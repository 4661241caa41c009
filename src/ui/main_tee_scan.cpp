// A plot's scan while the window stays responsive: the controls that the scan
// reads or that would start other work are disabled, progress and Cancel show
// in the bottom bar once the scan takes a while, Escape cancels.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include "main_tee.h"
#include "plot/plot_scan.h"

namespace nelvo {

namespace {

// A scan shorter than this shows no progress.
constexpr int kProgressDelayMs = 250;
constexpr int kProgressIntervalMs = 50;

// The busy cursor for as long as it lives.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void TForm1::setScanRunning(bool running) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{Edit1, Edit2, H2O, CO2, O3, AxisEdgeFixed, AxisEdgeWeakest,
                                       ComboBox1, btPlot, btSave, btOpen, btUndoZoom, Chart1}) {
    control->setEnabled(!running);
  }
  for (QAction* key : {ActionSaveKey, ActionScrollLeftKey, ActionScrollRightKey, ActionZoomInKey,
                       ActionZoomOutKey}) {
    key->setEnabled(!running);
  }
  setAcceptDrops(!running);
}

void TForm1::runPlotScan(PlotScan& scan) {
  const WaitCursor busy;
  setScanRunning(true);
  QEventLoop loop;
  connect(&scan, &PlotScan::ended, &loop, &QEventLoop::quit);
  QTimer progress;
  progress.setInterval(kProgressIntervalMs);
  connect(&progress, &QTimer::timeout, this,
          [this, &scan] { Status->showProgress(scan.progress()); });
  QTimer::singleShot(kProgressDelayMs, &progress, [&progress] { progress.start(); });
  const QMetaObject::Connection cancel =
      connect(Status->cancelButton(), &QToolButton::clicked, this, [&scan] { scan.cancel(); });
  activeScan_ = &scan;

  scan.start();
  loop.exec();
  // The loop also ends when the application quits: the scan then stops at once.
  if (scan.isRunning()) {
    scan.cancel();
    scan.waitUntilEnded();
  }

  activeScan_ = nullptr;
  disconnect(cancel);
  progress.stop();
  Status->hideProgress();
  setScanRunning(false);
}

}  // namespace nelvo
