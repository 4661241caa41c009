// Opening another line list while the viewer runs: dropped on the window or
// chosen in the "Open line list" prompt (Ctrl+O).
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "error_guard.h"
#include "linelist/line_list.h"
#include "linelist/number_text.h"
#include "main_tee.h"
#include "plot/qt_text.h"

namespace nelvo {

namespace {

// The one local file a drag carries, as the file system spells its path.
std::optional<std::string> droppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().constFirst();
  if (!url.isLocalFile()) return std::nullopt;
  return QFile::encodeName(url.toLocalFile()).toStdString();
}

}  // namespace

void TForm1::OpenLineList(const std::string& path) {
  LineListRange range;
  readRange(path, range);  // throws before anything changes

  gsFname = path;
  countLines = range.countLines;
  nu1 = range.nu1;
  nu2 = range.nu2;
  countProcessed = 0;
  // Undoing the zoom forgets the old list's view: the chart's saved scales go,
  // bZoom becomes false and the range fields receive the new file's range.
  WvMin = nu1;
  WvMax = nu2;
  Chart1->undoZoom();
  // The fields as start-up writes them, not shortened.
  writeRangeFields(writeFloat(nu1), writeFloat(nu2));
  plot_->reset();
  showFileRangeOnEmptyChart();
  btSave->setVisible(false);
  Status->setNotice(QString());
  Status->setReadout(QString());
  orderNotice_.clear();
  noteLinesOutOfOrder(range.outOfOrderAfter);
  removeOtherMoleculeBoxes();
  Chart1->replot();
  startMoleculeCensus();
}

void TForm1::OpenLineListClick() {
  const std::optional<std::string> chosen = filePath(prompts_.askOpenFile(
      {QStringLiteral("Open line list"),
       QStringLiteral("NELVO files"),
       QStringLiteral("*.reduced"),
       QDir::currentPath(),
       {QStringLiteral("Line catalogues (*.par *.txt *.dat)"), QStringLiteral("All files (*)")}}));
  if (chosen) OpenLineList(*chosen);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const std::optional<std::string> path = droppedFile(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  runGuarded(prompts_, [this, &path] { OpenLineList(*path); });
}

}  // namespace nelvo
