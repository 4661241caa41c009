// The window's links to the "Lines in view" window, and the go-to and the
// chart export: the drawer's button and Ctrl+L open the table, which follows
// what the chart shows (range, ticked and undimmed molecules, the temperature
// in force); a row selected rings its line on the chart, a line hovered or
// clicked on the chart selects its row.
#include <QDir>
#include <QPushButton>

#include "error_guard.h"
#include "linelist/line_list_form.h"
#include "linelist/number_text.h"
#include "main_tee.h"
#include "plot/qt_text.h"
#include "viewer/catalogue_row_source.h"
#include "viewer/image_size.h"
#include "viewer/line_find.h"
#include "viewer/reduced_row_source.h"

namespace nelvo {

void TForm1::createLinesControls() {
  btLinesInView = new QPushButton(QStringLiteral("Lines in view"), MultiView1);
  btLinesInView->setObjectName(QStringLiteral("btLinesInView"));
  btLinesInView->setToolTip(QStringLiteral("A table of the lines the chart shows (Ctrl+L)"));
  btLinesInView->setGeometry(8, 172, 160, 27);
  connect(btLinesInView, &QPushButton::clicked, this,
          [this] { runGuarded(prompts_, [this] { LinesInViewClick(); }); });
  ActionLinesKey =
      addKey("ActionLinesKey", QKeySequence(Qt::CTRL | Qt::Key_L), [this] { LinesInViewClick(); });
  ActionGoToKey = addKey("ActionGoToKey", QKeySequence(Qt::CTRL | Qt::Key_G),
                         [this] { GoToWavenumberClick(); });
  ActionExportChartKey = addKey("ActionExportChartKey", QKeySequence(Qt::CTRL | Qt::Key_E),
                                [this] { ExportChartClick(); });
  // The table follows the chart at the refresh's pace; nothing is read while
  // the view stays as it is.
  connect(ActionList1, &QTimer::timeout, this,
          [this] { runGuarded(prompts_, [this] { followLinesInView(); }); });
}

void TForm1::LinesInViewClick() {
  if (!linesWindow_) {
    linesWindow_ = new LinesWindow(prompts_, this);
    connect(linesWindow_, &LinesWindow::lineSelected, this, [this](std::int64_t record) {
      runGuarded(prompts_, [this, record] { ringLine(record); });
    });
  }
  linesWindow_->show();
  linesWindow_->raise();
  linesWindow_->activateWindow();
  followLinesInView();
}

void TForm1::followLinesInView() {
  if (!linesWindow_ || !linesWindow_->isVisible() || gsFname.empty()) return;
  // A ticked molecule shows unless its series is dimmed; a molecule the list
  // has no series of is left as its box is.
  MoleculeSelection shown = tickedMolecules(ChkBoxes);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (BarSeries[i] < 0) continue;
    shown[i] = shown[i] && Chart1->seriesTransparency(BarSeries[i]) == 0;
  }
  if (!linesSource_ || linesSource_->path != gsFname || linesSource_->kelvin != temperature ||
      linesSource_->shown != shown) {
    std::shared_ptr<const LineRowSource> rows;
    try {
      const TemperatureScaling scaling = temperatureScaling(temperature, shown);
      const LineListShape shape = lineListShapeOf(RecordFile(gsFname), gsFname, std::nullopt);
      if (shape.isCatalogue()) {
        rows = std::make_shared<CatalogueRowSource>(gsFname, shape, scaling);
      } else {
        rows = std::make_shared<ReducedRowSource>(gsFname, scaling);
      }
    } catch (const TemperatureError&) {
      // The temperature field refuses such a temperature with its message.
    }
    linesSource_ = LinesSourceKey{gsFname, temperature, shown, rows};
  }
  linesWindow_->showView({linesSource_->rows, Chart1->axisMinimum(ChartAxisId::Bottom),
                          Chart1->axisMaximum(ChartAxisId::Bottom), shown});
}

void TForm1::ringLine(std::int64_t record) {
  const LineRowSource* source = linesWindow_->model()->source();
  if (!source) return;
  const LineRecord line = source->line(record);
  // The ring sits on the line as the plot drew it: the table's source scales
  // intensities to the temperature in force, which is the plot's.
  const double y =
      (lastPlotQuantity_ == PlotQuantity::Intensities ? source->intensityAtTemperature(record)
                                                      : line.energy) *
      lastPlotScale_;
  // A line outside the chart's range is brought into view, the zoom kept.
  const double minimum = Chart1->axisMinimum(ChartAxisId::Bottom);
  const double maximum = Chart1->axisMaximum(ChartAxisId::Bottom);
  if (line.wavenumber < minimum || line.wavenumber > maximum) {
    showCentredOn(line.wavenumber);
  }
  Chart1->showMarker(line.wavenumber, y);
  hoveredLine_ = fromBytes(source->readout(record));
  Status->setReadout(hoveredLine_);
}

void TForm1::selectLineInTable(const ChartPointHit& hit) {
  if (!linesWindow_ || !linesWindow_->isVisible()) return;
  const LineRowSource* source = linesWindow_->model()->source();
  if (!source) return;
  try {
    linesWindow_->selectRecord(source->recordOfLine(hit.x, moleculeOfSeries(hit.series)));
  } catch (const std::exception&) {
    // A file that changed since the plot: no box while the mouse moves.
  }
}

void TForm1::showCentredOn(double wavenumber) {
  const double minimum = Chart1->axisMinimum(ChartAxisId::Bottom);
  const double maximum = Chart1->axisMaximum(ChartAxisId::Bottom);
  if (!(maximum > minimum)) return;
  // A scroll by the distance to the new centre, as the scroll keys make it:
  // the axis becomes manual, UndoZoom goes back, the range fields follow.
  const AxisRange range = centredOn(wavenumber, minimum, maximum);
  Chart1->scrollBottomAxis((range.minimum - minimum) / (maximum - minimum));
  followLinesInView();
}

void TForm1::GoToWavenumberClick() {
  const double minimum = Chart1->axisMinimum(ChartAxisId::Bottom);
  const double maximum = Chart1->axisMaximum(ChartAxisId::Bottom);
  const std::optional<QString> typed =
      prompts_.askText(QStringLiteral("Go to wavenumber"), QStringLiteral("Wavenumber (cm-1):"),
                       fromStd(writeFloat((minimum + maximum) / 2.0)));
  if (!typed) return;
  showCentredOn(readFloat(typed->toStdString()));
}

void TForm1::ExportChartClick() {
  const std::optional<QString> path =
      prompts_.askSaveFile({QStringLiteral("Export chart"), QStringLiteral("PNG, SVG or PDF files"),
                            QStringLiteral("*.png *.svg *.pdf"), QDir::currentPath()});
  if (!path) return;
  const QString shownSize = QStringLiteral("%1x%2").arg(Chart1->width()).arg(Chart1->height());
  const std::optional<QString> typed =
      prompts_.askText(QStringLiteral("Export chart"),
                       QStringLiteral("Size in pixels (width x height):"), shownSize);
  if (!typed) return;
  const std::optional<ImageSize> size = imageSize(typed->toStdString());
  if (!size) {
    showMessage(QStringLiteral("'%1' is no size: type it as width x height, e.g. %2")
                    .arg(*typed, shownSize));
    return;
  }
  Chart1->saveImage(*path, QSize(size->width, size->height));
}

}  // namespace nelvo
