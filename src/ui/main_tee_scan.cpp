// The window while a plot's scan runs on its worker: one scanning state, from
// the plot command's start to its end (PlotScan::ended), which the controls
// follow. The controls that the scan reads or that would start other work are
// disabled, the busy cursor shows, progress and Cancel show in the bottom bar
// once the scan takes a while, Escape cancels.
#include <QApplication>

#include "error_guard.h"
#include "main_tee.h"

namespace nelvo {

namespace {

// A scan shorter than this shows no progress.
constexpr int kProgressDelayMs = 250;
constexpr int kProgressIntervalMs = 50;

}  // namespace

TForm1::~TForm1() {
  // Closing the window while it scans stops the scan (PlotScan's destructor).
  if (isScanning()) QApplication::restoreOverrideCursor();
}

void TForm1::connectScanControls() {
  scanProgress_ = new QTimer(this);
  connect(scanProgress_, &QTimer::timeout, this, [this] {
    scanProgress_->setInterval(kProgressIntervalMs);
    if (!scan_) return;
    Status->showProgress(scan_->progress());
    if (scan_->isCensus()) showMoleculesMet(scan_->moleculesMet().list());
  });
  connect(Status->cancelButton(), &QToolButton::clicked, this, [this] {
    if (scan_) scan_->cancel();
  });
}

void TForm1::startPlotScan(const ScanRequest& request, double countBelow) {
  startScan(std::make_unique<PlotScan>(gsFname, request, countBelow));
}

void TForm1::startScan(std::unique_ptr<PlotScan> scan) {
  const bool census = scan->isCensus();
  connect(scan.get(), &PlotScan::ended, this, [this, census] {
    runGuarded(prompts_, [this, census] { census ? moleculeCensusEnded() : plotScanEnded(); });
  });
  scan->start();  // ended() comes through this thread's event loop, after the lines below
  scan_ = std::move(scan);
  followScanningState();
}

std::unique_ptr<PlotScan, TForm1::DeleteLater> TForm1::takeEndedScan() {
  std::unique_ptr<PlotScan, DeleteLater> scan(scan_.release());
  followScanningState();
  return scan;
}

void TForm1::followScanningState() {
  const bool scanning = isScanning();
  for (QWidget* control : std::initializer_list<QWidget*>{
           Edit1, Edit2, AxisEdgeFixed, AxisEdgeWeakest, TemperatureEdit, ComboBox1, btPlot, btSave,
           btOpen, btUndoZoom, Chart1}) {
    control->setEnabled(!scanning);
  }
  for (QCheckBox* box : ChkBoxes) {
    if (box) box->setEnabled(!scanning);
  }
  for (QAction* key : {ActionSaveKey, ActionOpenKey, ActionScrollLeftKey, ActionScrollRightKey,
                       ActionZoomInKey, ActionZoomOutKey}) {
    key->setEnabled(!scanning);
  }
  setAcceptDrops(!scanning);
  if (scanning) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    scanProgress_->start(kProgressDelayMs);  // then every kProgressIntervalMs
  } else {
    QApplication::restoreOverrideCursor();
    scanProgress_->stop();
    Status->hideProgress();
  }
  emit scanningChanged(scanning);
}

}  // namespace nelvo
