/*
 * Implements the viewer's main window. The constructor lays out the tool bars, chart and drawer,
 * wires each control, then calls FormCreate, which opens the line list from the command line or a
 * prompt and fills the range fields. A 100 ms timer keeps the view state (buttons, scale factor,
 * axes) in step with the ticked molecules and quantity. The plot command reads the range fields,
 * builds a ScanRequest, clears the chart and starts a worker scan; plotScanEnded finishes it. The
 * two halves share plotInProgress_, and rangeTyped_, WvMin and WvMax link the range fields, the
 * zoom and the plot.
 */
#include "main_tee.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <limits>

#include "error_guard.h"
#include "linelist/converter.h"
#include "linelist/line_list.h"
#include "linelist/line_scan.h"
#include "linelist/number_text.h"
#include "linelist/record_file.h"
#include "plot/qt_text.h"
#include "viewer/legend_toggle.h"
#include "viewer/messages.h"
#include "viewer/molecule_colors.h"
#include "viewer/plot_quantity.h"
#include "viewer/range_field.h"
#include "viewer/save_name.h"
#include "viewer/view_refresh.h"

namespace nelvo {

namespace {

// The window's starting size in pixels; in the layout the chart takes the stretch, so it gets the
// height the tool bars leave.
constexpr int kClientWidth = 696;
constexpr int kClientHeight = 511;

}  // namespace

// The index is cast straight to PlotQuantity, so the combo box items must be listed in the enum's
// order.
PlotQuantity plotQuantity(const QComboBox* comboBox) {
  return static_cast<PlotQuantity>(comboBox->currentIndex());
}

// Index i is molecule number i + 1, as in ChkBoxes; the null check lets the slots of molecules
// that have no box yet read as unticked.
MoleculeSelection tickedMolecules(const std::array<QCheckBox*, kMaxMoleculeNumber>& boxes) {
  MoleculeSelection ticked{};
  for (std::size_t i = 0; i < boxes.size(); ++i) ticked[i] = boxes[i] && boxes[i]->isChecked();
  return ticked;
}

// Order matters: createChart runs before Chart1 is added to the layout, the plot action and timer
// exist before connectHandlers wires them, and FormCreate runs last so its prompt and errors see a
// built window. The timer starts only after FormCreate returns, so a throw leaves no refresh
// running.
TForm1::TForm1(UserPrompts& prompts, std::optional<std::string> lineListFile, QWidget* parent)
    : QWidget(parent), prompts_(prompts), lineListFile_(std::move(lineListFile)) {
  setObjectName(QStringLiteral("Form1"));
  prompts_.setWindow(this);
  setWindowTitle(fromStd(kWindowCaption));
  resize(kClientWidth, kClientHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(createTopToolBar());
  createChart();
  layout->addWidget(Chart1, 1);
  layout->addWidget(createBottomToolBar());
  createDrawer();

  ActionPlotSticks = new QAction(this);
  ActionPlotSticks->setObjectName(QStringLiteral("ActionPlotSticks"));
  ActionList1 = new QTimer(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  // At 100 ms the refresh follows the boxes and the quantity about ten times a second.
  ActionList1->setInterval(100);
  connectHandlers();
  connectScanControls();
  createShortcuts();
  createLinesControls();
  setAcceptDrops(true);

  FormCreate();
  ActionList1->start();
}

template <typename Handler>
void TForm1::connectGuarded(QToolButton* button, Handler handler) {
  connect(button, &QToolButton::clicked, this,
          [this, handler] { runGuarded(prompts_, [this, handler] { (this->*handler)(); }); });
}

void TForm1::connectHandlers() {
  connect(MasterButton, &QToolButton::clicked, MultiView1, &SlideDrawer::toggle);
  connect(btPlot, &QToolButton::clicked, ActionPlotSticks, &QAction::trigger);
  // Executing the plot action runs the refresh first, so the scale factor, the
  // axis and the legend match the chosen quantity when the scan starts.
  connect(ActionPlotSticks, &QAction::triggered, this, [this] {
    runGuarded(prompts_, [this] {
      ActionList1Update();
      ActionPlotSticksExecute();
    });
  });
  // Only the user's edits: the program's own writes (setText) do not count.
  for (QLineEdit* field : {Edit1, Edit2}) {
    // Only sets the flag; ActionPlotSticksExecute reads it, and plotScanEnded and writeRangeFields
    // clear it.
    connect(field, &QLineEdit::textEdited, this, [this] { rangeTyped_ = true; });
  }
  connect(ActionList1, &QTimer::timeout, this,
          [this] { runGuarded(prompts_, [this] { ActionList1Update(); }); });
  connectGuarded(btUndoZoom, &TForm1::btUndoZoomClick);
  connectGuarded(btOpen, &TForm1::btOpenClick);
  connectGuarded(btSave, &TForm1::btSaveClick);
  connectGuarded(SpeedButton2, &TForm1::SpeedButton2Click);
  for (QRadioButton* choice : {AxisEdgeFixed, AxisEdgeWeakest}) {
    connect(choice, &QRadioButton::clicked, this,
            [this] { runGuarded(prompts_, [this] { AxisEdgeClick(); }); });
  }
  connect(TemperatureEdit, &QLineEdit::editingFinished, this,
          [this] { runGuarded(prompts_, [this] { TemperatureEditDone(); }); });
  connect(Chart1, &LineChart::zoomed, this,
          [this] { runGuarded(prompts_, [this] { Chart1Zoom(); }); });
  connect(Chart1, &LineChart::scrolled, this,
          [this] { runGuarded(prompts_, [this] { Chart1Scroll(); }); });
  connect(Chart1, &LineChart::zoomUndone, this,
          [this] { runGuarded(prompts_, [this] { Chart1UndoZoom(); }); });
  // These three chart handlers are connected without runGuarded, unlike the others.
  connect(Chart1, &LineChart::pointerMoved, this, &TForm1::Chart1MouseMove);
  connect(Chart1, &LineChart::pointerLeft, this, &TForm1::Chart1MouseLeave);
  connect(Chart1, &LineChart::plotClicked, this, &TForm1::Chart1LineClick);
  connect(Chart1, &LineChart::legendItemPressed, this,
          [this](int item) { runGuarded(prompts_, [this, item] { Chart1ClickLegend(item); }); });
}

// countMol fixes how many colours SpecifyAllCheckBoxes sets, so it is assigned first; OpenDataBase
// comes last because it may throw or ask the program to end.
void TForm1::FormCreate() {
  countMol = kMoleculeCount;
  KFactor = kIntensityFactor;
  bZoom = false;
  SpecifyAllCheckBoxes();
  OpenDataBase();
}

void TForm1::SpecifyAllCheckBoxes() {
  ChkBoxes = {H2O, CO2, O3};
  // Colour n is for molecule n + 1, as moleculeColor takes molecule numbers; with countMol = 3,
  // entries 0 to 2 are set.
  for (int n = 0; n < countMol; ++n) Colors[n] = QColor::fromRgba(moleculeColor(n + 1));
  // BarSeries and DotSeries hold valid indices only from here on, once the plot has made its
  // series on Chart1.
  plot_ = std::make_unique<LineListPlot>(*Chart1);
  BarSeries = plot_->barSeries();
  DotSeries = plot_->dotSeries();
  showIntensityAxisEdgeChoice();
  showRememberedTemperature();
}

UserPrompts::FileRequest TForm1::openDialogRequest() const {
  return {QStringLiteral("Open NELVO database file"), QStringLiteral("NELVO files"),
          QStringLiteral("*.reduced"), openDialogFolder_};
}

void TForm1::OpenDataBase() {
  openDialogFolder_ = QDir::currentPath();
  std::optional<std::string> chosen = lineListFile_;
  // A FILE given at start-up skips the prompt; a cancelled prompt gives no path and takes the
  // branch below.
  if (!chosen) chosen = filePath(prompts_.askOpenFile(openDialogRequest()));
  if (!chosen) {
    showMessage(fromStd(kNoDatabaseMessage));
    terminateRequested_ = true;
    return;
  }

  gsFname = *chosen;
  LineListRange range;
  // The range fields show whatever was read, also when reading fails.
  const auto showRange = [&] {
    countLines = range.countLines;
    nu1 = range.nu1;
    nu2 = range.nu2;
    writeRangeFields(writeFloat(nu1), writeFloat(nu2));
  };
  // readRange may fill range only in part before it fails. The catch shows those values and
  // rethrows, so the error still reaches the caller.
  try {
    readRange(gsFname, range);
  } catch (...) {
    showRange();
    throw;
  }
  showRange();
  // The chart's axis, the order notice and the census follow only a read that succeeded.
  showFileRangeOnEmptyChart();
  noteLinesOutOfOrder(range.outOfOrderAfter);
  startMoleculeCensus();
}

void TForm1::showFileRangeOnEmptyChart() {
  // Until the first plot, undoing a zoom or scroll comes back to the file's range,
  // and the empty chart's bottom axis shows it.
  WvMin = nu1;
  WvMax = nu2;
  Chart1->setAxisLimits(ChartAxisId::Bottom, nu1, nu2);
  Chart1->setAxisAutomatic(ChartAxisId::Bottom, true, true);
}

void TForm1::ActionList1Update() {
  // Each tick reads the five inputs afresh and lets refreshViewState decide what to show.
  const ViewState state = refreshViewState(
      {tickedMolecules(ChkBoxes), plotQuantity(ComboBox1), bZoom, countProcessed, temperature});

  btPlot->setVisible(state.showPlotButton);
  btUndoZoom->setVisible(state.showUndoZoom);
  countSelMol = state.countSelMol;
  // KFactor changes only when the state has a left axis; otherwise it keeps its last value, which
  // scanRequest uses as the scale.
  if (state.leftAxis) KFactor = state.leftAxis->kFactor;
  plot_->applyViewState(state);
}

void TForm1::ActionPlotSticksExecute() {
  const PlotQuantity quantity = plotQuantity(ComboBox1);
  const std::optional<ScanQuantity> scanned = scanQuantityOf(quantity);
  // A quantity with no ScanQuantity only shows a message and changes nothing else.
  if (!scanned) {
    showMessage(fromStd(kDemoOnlyMessage));
    return;
  }
  const double nu10 = readFloat(Edit1->text().toStdString());
  const double nu20 = readFloat(Edit2->text().toStdString());
  // After a zoom or scroll the bottom axis stays where it is, unless the user
  // typed another range: then the plot moves it there, so that the lines just
  // plotted are in view.
  const bool typedAnotherRange =
      !Chart1->isAxisMinimumAutomatic(ChartAxisId::Bottom) && rangeTyped_;
  // A line list that can no longer be opened (deleted, replaced by a folder,
  // access withdrawn) ends the command before the series are cleared, so the
  // last plot stays on screen.
  { const RecordFile lineList(gsFname); }
  // A temperature the ticked molecules' partition sums do not cover ends it too.
  const ScanRequest request = scanRequest(nu10, nu20, *scanned);
  // From here the command has passed its checks. WvMin and WvMax become the range that undoing a
  // zoom returns to, and the old plot is cleared.
  WvMin = nu10;
  WvMax = nu20;
  Chart1->setVisible(true);
  // countProcessed stays 0 while the scan runs and is set again only in plotScanEnded.
  countProcessed = 0;
  Status->setNotice(QString());
  plot_->beginPlot();
  Chart1->hideMarker();
  Status->setReadout(QString());
  // The scan runs on a worker while the window repaints and answers; the
  // command goes on in plotScanEnded(). Intensities below the axis's fixed
  // lower edge are counted for the notice.
  plotInProgress_ = {request, quantity, typedAnotherRange};
  // Only intensity plots count lines below the fixed edge. For other quantities the bound is minus
  // infinity, so no finite value counts as below it.
  startPlotScan(request, *scanned == ScanQuantity::Intensities
                             ? kFixedAxisEdgePlotted
                             : -std::numeric_limits<double>::infinity());
}

void TForm1::plotScanEnded() {
  // The scan is owned here until this returns, then deleted through deleteLater.
  const auto scan = takeEndedScan();
  const PlotInProgress& plot = plotInProgress_;
  // The order notice and fills are taken even from a failed scan, before its error is rethrown, so
  // the partial plot stays shown.
  noteLinesOutOfOrder(scan->outOfOrderAfter());
  plot_->adoptFills(plot.request.quantity, scan->fills());
  if (scan->error()) {
    Chart1->replot();  // the points delivered before the failure stay shown
    std::rethrow_exception(scan->error());
  }
  const std::int64_t n = scan->delivered();
  linesBelowFixedEdge_ = scan->deliveredBelow();
  if (plot.showTypedRange) Chart1->showBottomRange(plot.request.lower, plot.request.upper);
  // The typed range has now been used, so the next plot keeps a zoom unless the user types again.
  rangeTyped_ = false;
  plot_->finishPlot(plot.request, n);
  countProcessed = n;
  // Only a scan without error gets here, so a failure leaves these describing the plot before.
  lastPlotQuantity_ = plot.quantity;
  lastPlotScale_ = plot.request.scale;
  lastPlotTemperature_ = plot.request.temperature;
  btPlot->setVisible(false);
  btSave->setVisible(true);
  updatePlotNotice(plot.quantity);
}

ScanRequest TForm1::scanRequest(double nu10, double nu20, ScanQuantity quantity) const {
  ScanRequest request;
  request.lower = nu10;
  request.upper = nu20;
  request.quantity = quantity;
  request.ticked = tickedMolecules(ChkBoxes);
  request.scale = KFactor;
  // Temperature scaling is computed for intensities only; for other quantities request.temperature
  // keeps its default. temperatureScaling may throw, which ends the plot command before anything
  // is cleared.
  if (quantity == ScanQuantity::Intensities) {
    request.temperature = temperatureScaling(temperature, request.ticked);
  }
  return request;
}

std::int64_t TForm1::PlotSticks(double nu10, double nu20) {
  // Scans intensities straight into the series through plot_, not through startPlotScan, and
  // returns its count.
  return plot_->scanIntoSeries(gsFname, scanRequest(nu10, nu20, ScanQuantity::Intensities));
}

void TForm1::writeRangeFields(const std::string& lower, const std::string& upper) {
  Edit1->setText(fromStd(lower));
  Edit2->setText(fromStd(upper));
  // setText does not emit textEdited, so the flag is cleared here by hand.
  rangeTyped_ = false;
}

void TForm1::writeRangeFieldsFromBottomAxis() {
  writeRangeFields(rangeFieldText(Chart1->axisMinimum(ChartAxisId::Bottom)),
                   rangeFieldText(Chart1->axisMaximum(ChartAxisId::Bottom)));
}

void TForm1::Chart1Zoom() {
  writeRangeFieldsFromBottomAxis();
  bZoom = true;
}

// A scroll updates the fields but leaves bZoom as it was, so it does not show the undo button.
void TForm1::Chart1Scroll() {
  writeRangeFieldsFromBottomAxis();
}

void TForm1::Chart1UndoZoom() {
  bZoom = false;
  // The fields go back to the last plot's range, or to the file's range before any plot.
  writeRangeFields(rangeFieldText(WvMin), rangeFieldText(WvMax));
}

void TForm1::btUndoZoomClick() {
  Chart1->undoZoom();
}

QString TForm1::Chart1GetAxisLabel(ChartAxisId axis, const QString& labelText) const {
  // Both label forms scale by KFactor, the factor the last refresh chose.
  return lineListAxisLabel(axis, labelText, KFactor);
}

QString TForm1::Chart1GetAxisLabel(const LineChart::TickLabel& tick) const {
  return lineListTickLabel(tick, KFactor);
}

void TForm1::Chart1ClickLegend(int item) {
  // Negative items and legend texts that name no molecule are ignored.
  if (item < 0) return;
  const std::optional<int> molecule = legendMolecule(Chart1->legendItemText(item).toStdString());
  if (!molecule) return;
  // The molecule's bar and dot series toggle together, indexed by molecule number - 1.
  for (int series : {BarSeries[*molecule - 1], DotSeries[*molecule - 1]}) {
    Chart1->setSeriesTransparency(series, TrToggle(Chart1->seriesTransparency(series)));
  }
  Chart1->replot();
}

void TForm1::btSaveClick() {
  const std::optional<QString> chosen =
      prompts_.askSaveFile({QStringLiteral("Save this chart"), QStringLiteral("Bitmap files"),
                            QStringLiteral("*.bmp"), QDir::currentPath()});
  if (!chosen) return;
  Chart1->saveImage(fromStd(bitmapSaveName(chosen->toStdString())));
}

void TForm1::btOpenClick() {
  showMessage(fromStd(kDemoOnlyMessage));
}

void TForm1::SpeedButton2Click() {
  const std::optional<std::string> source = filePath(prompts_.askOpenFile(openDialogRequest()));
  if (!source) return;
  // The converted list is written beside the source with ".reduced" appended: data.par becomes
  // data.par.reduced.
  const ConversionCount count = convertLineList(*source, *source + ".reduced");
  showMessage(fromStd(conversionReport(count)));
}

void TForm1::showMessage(const QString& text) {
  // The box's caption is made from the running program's path.
  prompts_.showMessage(
      fromStd(messageBoxCaption(QCoreApplication::applicationFilePath().toStdString())), text);
}

}  // namespace nelvo
