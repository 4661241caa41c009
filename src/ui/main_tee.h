#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "chart/line_chart.h"
#include "linelist/molecule.h"
#include "slide_drawer.h"
#include "user_prompts.h"

namespace nelvo {

// The viewer's one window. Building it lays out the controls; FormCreate then
// opens the line list. Every handler reads the widgets, calls the core or the
// viewer's rules, and writes the widgets; the handlers connected to controls run
// through runGuarded, so an error ends in the "Error" box and the viewer goes on.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Lays out the window, then runs FormCreate. lineListFile, when given, is
  // opened as if chosen in the file prompt, which is then not shown. Throws what
  // FormCreate throws (a start-up error is fatal).
  TForm1(UserPrompts& prompts, std::optional<std::string> lineListFile, QWidget* parent = nullptr);

  // True when the user cancelled the file prompt: the program is to end.
  bool terminateRequested() const { return terminateRequested_; }

  // Start-up.
  void FormCreate();
  void SpecifyAllCheckBoxes();
  void OpenDataBase();

  // The idle-time refresh of what is shown, and the plot command.
  void ActionList1Update();
  void ActionPlotSticksExecute();
  std::int64_t PlotSticks(double nu10, double nu20);
  std::int64_t PlotLevels(double nu10, double nu20);

  // Chart events and buttons.
  void Chart1Zoom();
  void Chart1Scroll();
  void Chart1UndoZoom();
  void btUndoZoomClick();
  QString Chart1GetAxisLabel(ChartAxisId axis, const QString& labelText) const;
  void Chart1ClickLegend(int item);
  void btSaveClick();
  void btOpenClick();
  void SpeedButton2Click();

  // The viewer state.
  double nu1 = 0.0;  // wavenumbers (cm-1) of the first and last record
  double nu2 = 0.0;
  std::string gsFname;  // the open line list, its path as the file system spells it
  std::int64_t countLines = 0;
  std::int64_t countProcessed = 0;  // lines plotted by the last plot command
  int countMol = kMoleculeCount;
  int countSelMol = 0;
  double KFactor = 1e25;  // scale of plotted values: 1e25 intensities, 1 energies
  double WvMin = 0.0;     // range of the last plot command, restored by undo zoom
  double WvMax = 0.0;
  bool bZoom = false;
  std::array<QCheckBox*, kMoleculeCount> ChkBoxes{};
  std::array<int, kMoleculeCount> BarSeries{};  // chart series indices by molecule
  std::array<int, kMoleculeCount> DotSeries{};
  std::array<QColor, kMoleculeCount> Colors{};

  // The controls, named as in the window definition.
  QToolButton* MasterButton = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QToolButton* btPlot = nullptr;
  LineChart* Chart1 = nullptr;
  QToolButton* btUndoZoom = nullptr;
  QToolButton* btOpen = nullptr;
  QToolButton* btSave = nullptr;
  SlideDrawer* MultiView1 = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* H2O = nullptr;
  QCheckBox* CO2 = nullptr;
  QCheckBox* O3 = nullptr;
  QAction* ActionPlotSticks = nullptr;
  QTimer* ActionList1 = nullptr;  // drives ActionList1Update every 100 ms between events

 private:
  QWidget* createTopToolBar();
  QWidget* createBottomToolBar();
  void createChart();
  void createDrawer();
  void connectHandlers();
  template <typename Handler>
  void connectGuarded(QToolButton* button, Handler handler);
  void showMessage(const QString& text);
  void writeRangeFieldsFromBottomAxis();
  std::int64_t scan(double nu10, double nu20, bool intensities);
  UserPrompts::FileRequest openDialogRequest() const;

  UserPrompts& prompts_;
  std::optional<std::string> lineListFile_;
  QString openDialogFolder_;
  bool terminateRequested_ = false;
};

}  // namespace nelvo
