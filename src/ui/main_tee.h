#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "chart/line_chart.h"
#include "linelist/molecule.h"
#include "linelist/temperature_scaling.h"
#include "lines_window.h"
#include "plot/line_list_plot.h"
#include "plot/plot_scan.h"
#include "slide_drawer.h"
#include "status_panel.h"
#include "user_prompts.h"
#include "viewer/plot_quantity.h"
#include "viewer_state.h"

namespace nelvo {

// The quantity chosen in the combo box, and the molecules whose boxes are ticked.
PlotQuantity plotQuantity(const QComboBox* comboBox);
// A molecule without a box counts as unticked.
MoleculeSelection tickedMolecules(const std::array<QCheckBox*, kMaxMoleculeNumber>& boxes);

// The viewer's one window. Building it lays out the controls; FormCreate then
// opens the line list. Every handler reads the widgets, calls the core or the
// viewer's rules, and writes the widgets; the handlers connected to controls run
// through runGuarded, so an error ends in the "Error" box and the viewer goes on.
class TForm1 : public QWidget, public ViewerState {
  Q_OBJECT

 public:
  // Lays out the window, then runs FormCreate. lineListFile, when given, is
  // opened as if chosen in the file prompt, which is then not shown. Throws what
  // FormCreate throws (a start-up error is fatal).
  TForm1(UserPrompts& prompts, std::optional<std::string> lineListFile, QWidget* parent = nullptr);
  ~TForm1() override;

  // True when the user cancelled the file prompt: the program is to end.
  bool terminateRequested() const { return terminateRequested_; }
  // A plot's scan runs: from the plot command's start until its end, after the
  // scan on its worker has ended; the controls follow this state.
  bool isScanning() const { return scan_ != nullptr; }

  // Start-up.
  void FormCreate();
  void SpecifyAllCheckBoxes();
  void OpenDataBase();

  // The idle-time refresh of what is shown, and the plot command.
  void ActionList1Update();
  void ActionPlotSticksExecute();
  std::int64_t PlotSticks(double nu10, double nu20);

  // Chart events and buttons.
  void Chart1Zoom();
  void Chart1Scroll();
  void Chart1UndoZoom();
  void btUndoZoomClick();
  QString Chart1GetAxisLabel(ChartAxisId axis, const QString& labelText) const;
  // The label of a tick the chart draws, made from its value (any locale).
  QString Chart1GetAxisLabel(const LineChart::TickLabel& tick) const;
  void Chart1ClickLegend(int item);
  void btSaveClick();
  // Opens another line list as a FILE given at start-up is opened: the range
  // fields and the last plot's range become the file's, the chart is emptied,
  // zoom and notices are reset. A file that cannot be opened or read throws and
  // leaves the open list and the window as they were.
  void OpenLineList(const std::string& path);
  void btOpenClick();
  // Ctrl+O: asks for a line list ("Open line list": reduced lists, catalogues
  // or any file) and opens it as OpenLineList does.
  void OpenLineListClick();
  // A click on either choice of the intensity axis's lower edge: applies it to
  // the chart at once and remembers it.
  void AxisEdgeClick();
  // The temperature field edited: a temperature the partition sums of the
  // ticked molecules cover becomes the plot's and is remembered, and a plot of
  // intensities on screen is made again at it; another is refused with a
  // message naming the molecule and its limit, and the field shows the
  // temperature in use again.
  void TemperatureEditDone();
  // The mouse over the chart: the nearest drawn line is marked and described
  // in the bottom bar, or the cursor's place when no line is near.
  void Chart1MouseMove(QPoint position);
  void Chart1MouseLeave();
  // A click on a line copies its description to the clipboard.
  void Chart1LineClick(QPoint position);
  void SpeedButton2Click();
  // The "Lines in view" window: opened (or raised) by btLinesInView and
  // Ctrl+L; it follows the chart's range, its ticked and undimmed molecules
  // and the temperature.
  void LinesInViewClick();
  // Ctrl+G: the chart centred on a wavenumber the user types, its width kept.
  void GoToWavenumberClick();
  // Ctrl+E: the chart as shown written to a PNG, SVG or PDF file at a size
  // the user chooses; "Save Chart" stays as it is.
  void ExportChartClick();
  LinesWindow* linesWindow() const { return linesWindow_; }

  // The molecules' check boxes, chart series indices and colours, by molecule
  // number - 1: H2O, CO2 and O3 always, another molecule once the open line
  // list is found to hold it (null, -1 and an invalid colour before).
  std::array<QCheckBox*, kMaxMoleculeNumber> ChkBoxes{};
  LineListPlot::SeriesIndices BarSeries{};
  LineListPlot::SeriesIndices DotSeries{};
  std::array<QColor, kMaxMoleculeNumber> Colors{};

  // The controls, named as in the window definition.
  QToolButton* MasterButton = nullptr;  // opens and closes the drawer
  QLabel* Label1 = nullptr;             // "Lower wvn:"
  QLineEdit* Edit1 = nullptr;           // lower wavenumber the next plot reads
  QLabel* Label2 = nullptr;             // "Upper wvn:"
  QLineEdit* Edit2 = nullptr;           // upper wavenumber the next plot reads
  QToolButton* SpeedButton2 = nullptr;  // the converter, hidden
  QComboBox* ComboBox1 = nullptr;       // plot quantity: item index of PlotQuantity
  QToolButton* btPlot = nullptr;        // runs ActionPlotSticks; shown while a molecule is ticked
  LineChart* Chart1 = nullptr;          // the plot: six series, title, legend, axes
  QToolButton* btUndoZoom = nullptr;    // shown while bZoom
  QToolButton* btOpen = nullptr;        // another database: only a message
  QToolButton* btSave = nullptr;        // saves the chart; shown from the first plot on
  SlideDrawer* MultiView1 = nullptr;    // the drawer holding the molecule boxes
  QLabel* Label3 = nullptr;             // "Select molecules:"
  QCheckBox* H2O = nullptr;             // ticked molecules, also in ChkBoxes
  QCheckBox* CO2 = nullptr;
  QCheckBox* O3 = nullptr;
  // Added to the window definition: the intensity axis's lower edge (drawer),
  // and the read-outs and notices (bottom tool bar's middle).
  QLabel* AxisEdgeLabel = nullptr;
  QRadioButton* AxisEdgeFixed = nullptr;    // 1E-25 cm/molecule, the default
  QRadioButton* AxisEdgeWeakest = nullptr;  // the weakest plotted line
  QLabel* TemperatureLabel = nullptr;       // "Temperature:"
  QLineEdit* TemperatureEdit = nullptr;     // kelvin, applied when edited
  QLabel* TemperatureUnit = nullptr;        // "K"
  StatusPanel* Status = nullptr;
  QPushButton* btLinesInView = nullptr;  // drawer: opens the "Lines in view" window
  // Keys, each running the same handler as its button or gesture.
  QAction* ActionUndoZoomKey = nullptr;  // Escape
  QAction* ActionSaveKey = nullptr;      // Ctrl+S
  QAction* ActionQuitKey = nullptr;      // Ctrl+Q
  QAction* ActionOpenKey = nullptr;      // Ctrl+O
  QAction* ActionScrollLeftKey = nullptr;
  QAction* ActionScrollRightKey = nullptr;
  QAction* ActionZoomInKey = nullptr;       // +
  QAction* ActionZoomOutKey = nullptr;      // -
  QAction* ActionLinesKey = nullptr;        // Ctrl+L
  QAction* ActionGoToKey = nullptr;         // Ctrl+G
  QAction* ActionExportChartKey = nullptr;  // Ctrl+E
  QAction* ActionPlotSticks = nullptr;      // the plot command; runs the refresh first
  QTimer* ActionList1 = nullptr;            // drives ActionList1Update every 100 ms between events

 signals:
  // isScanning() changed: a plot's scan started, or it ended and the plot
  // command's end follows at once.
  void scanningChanged(bool scanning);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* createTopToolBar();
  QWidget* createBottomToolBar();
  void createChart();
  void createDrawer();
  void connectHandlers();
  void createShortcuts();
  void createLinesControls();
  // Shows the table the lines the chart shows now, if it is open.
  void followLinesInView();
  // Rings record's line on the chart, bringing it into view, and describes it.
  void ringLine(std::int64_t record);
  // Selects the row of the line hit on the chart, if the table is open.
  void selectLineInTable(const ChartPointHit& hit);
  // The bottom axis centred on wavenumber, its width kept; the range fields follow.
  void showCentredOn(double wavenumber);
  QAction* addKey(const char* name, const QKeySequence& key, const std::function<void()>& handler);
  void showFileRangeOnEmptyChart();
  void showIntensityAxisEdgeChoice();
  void showRememberedTemperature();
  void showTemperature();
  // The notices about the plot just made of plotted: lines below the axis,
  // lines that cannot be shown.
  void updatePlotNotice(PlotQuantity plotted);
  // Keeps, and shows in the bottom bar, the first notice that the open list is
  // out of wavenumber order after line afterLine (0: nothing found).
  void noteLinesOutOfOrder(std::int64_t afterLine);
  // What the plot command's end needs from its start.
  struct PlotInProgress {
    ScanRequest request;
    PlotQuantity quantity = PlotQuantity::Intensities;
    bool showTypedRange = false;  // the bottom axis is to move to the typed range
  };
  // Deletes a scan once the signal that ended it has returned.
  struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
  };
  void connectScanControls();
  // Starts scan on its worker as the window's scan: the window is scanning
  // until it ends.
  void startScan(std::unique_ptr<PlotScan> scan);
  // The molecule boxes beyond H2O, CO2 and O3: the open line list's census
  // (a scan of the whole file that notes each line's molecule) starts when a
  // catalogue is opened; a box shows for each molecule as the census meets
  // it, and its series are made when the census ends.
  void startMoleculeCensus();
  void showMoleculesMet(const std::vector<int>& molecules);
  void moleculeCensusEnded();
  // Removes the boxes of the molecules beyond the three, for another list.
  void removeOtherMoleculeBoxes();
  void layoutMoleculeBoxes();
  // Starts the plot's scan on its worker, counting values below countBelow;
  // plotScanEnded() finishes the plot command once the scan has ended.
  void startPlotScan(const ScanRequest& request, double countBelow);
  void plotScanEnded();
  // Ends the scanning state and hands over its scan.
  std::unique_ptr<PlotScan, DeleteLater> takeEndedScan();
  // Each control's enabled state, the cursor and the progress, from isScanning().
  void followScanningState();
  int moleculeOfSeries(int series) const;
  QString lineReadout(const ChartPointHit& hit) const;
  template <typename Handler>
  void connectGuarded(QToolButton* button, Handler handler);
  void showMessage(const QString& text);
  // The program's writes of the range fields; they clear rangeTyped_.
  void writeRangeFields(const std::string& lower, const std::string& upper);
  void writeRangeFieldsFromBottomAxis();
  ScanRequest scanRequest(double nu10, double nu20, ScanQuantity quantity) const;
  UserPrompts::FileRequest openDialogRequest() const;

  std::unique_ptr<LineListPlot> plot_;  // the series and the plot procedure on Chart1
  UserPrompts& prompts_;
  std::optional<std::string> lineListFile_;
  QString openDialogFolder_;
  bool terminateRequested_ = false;
  PlotQuantity lastPlotQuantity_ = PlotQuantity::Intensities;  // of the last completed plot
  double lastPlotScale_ = kIntensityFactor;                    // its KFactor
  TemperatureScaling lastPlotTemperature_;                     // and its temperature
  QString orderNotice_;  // the open list's order notice; empty while none was found
  std::int64_t linesBelowFixedEdge_ = 0;  // lines of the last plot below kFixedAxisEdge
  // The user edited a range field since the program last wrote them or a plot
  // took the typed range (QLineEdit::textEdited).
  bool rangeTyped_ = false;
  std::unique_ptr<PlotScan> scan_;     // the plot's scan while it runs
  PlotInProgress plotInProgress_;      // of the running scan
  QTimer* scanProgress_ = nullptr;     // shows the running scan's progress
  QString hoveredLine_;                // the description of the line under the mouse, if any
  QPointer<LinesWindow> linesWindow_;  // made when first opened
  // The table's row source and what it was made for.
  struct LinesSourceKey {
    std::string path;
    double kelvin;
    MoleculeSelection shown;
    std::shared_ptr<const LineRowSource> rows;
  };
  std::optional<LinesSourceKey> linesSource_;
  // The drawer's settings below the molecule boxes, with the top each has
  // while only the three boxes show.
  std::vector<std::pair<QWidget*, int>> belowMoleculeBoxes_;
};

}  // namespace nelvo
