#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "chart/chart_export_error.h"
#include "command_line.h"
#include "commands.h"
#include "linelist/number_text.h"
#include "plot_selection.h"
#include "tool_errors.h"
#include "ui/main_tee.h"

namespace nelvo::cli {

namespace {

// The window's prompts when nobody is there to answer: the line list comes
// from the command line, and a message or an error ends the command.
class CommandPrompts : public UserPrompts {
 public:
  std::optional<QString> askOpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<QString> askSaveFile(const FileRequest&) override { return std::nullopt; }
  void showMessage(const QString&, const QString& text) override {
    throw std::runtime_error(text.toStdString());
  }
  void showError(const QString& text) override { throw std::runtime_error(text.toStdString()); }
  void showFatalError(const QString& text) override {
    throw std::runtime_error(text.toStdString());
  }
};

// Keeps Qt's notes about the environment (no runtime folder, no display) off
// the tool's error output; critical messages still go through.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "nelvo: %s\n", qPrintable(message));
  }
}

QSize parseSize(const std::string& text) {
  const std::size_t x = text.find('x');
  int width = 0;
  int height = 0;
  if (x == std::string::npos || !tryReadInteger(text.substr(0, x), width) ||
      !tryReadInteger(text.substr(x + 1), height) || width < 1 || height < 1 || width > 20000 ||
      height > 20000) {
    throw UsageError("--size takes WIDTHxHEIGHT, e.g. 696x441");
  }
  return {width, height};
}

}  // namespace

int runPlot(const CommandLine& line) {
  const std::string& out = *line.value("--out");
  const QSize size = line.value("--size") ? parseSize(*line.value("--size")) : QSize(696, 441);
  const std::string& path = line.positional.at(0);
  const ScanRequest request = selectionFromCommandLine(line, path);

  // Rendering needs no display.
  qInstallMessageHandler(quietMessages);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "nelvo";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);

  // The window as a user leaves it after ticking the molecules, choosing the
  // quantity and range, and pressing the plot button.
  CommandPrompts prompts;
  const auto form = aboutFile<std::runtime_error>(path, [&] {
    auto plotted = std::make_unique<TForm1>(prompts, path);
    for (int i = 0; i < kMoleculeCount; ++i) plotted->ChkBoxes[i]->setChecked(request.ticked[i]);
    plotted->ComboBox1->setCurrentIndex(request.quantity == ScanQuantity::Intensities ? 0 : 1);
    plotted->Edit1->setText(QString::fromStdString(writeFloat(request.lower)));
    plotted->Edit2->setText(QString::fromStdString(writeFloat(request.upper)));
    plotted->ActionList1Update();
    plotted->ActionPlotSticksExecute();
    plotted->ActionList1Update();
    return plotted;
  });
  form->Chart1->resize(size);
  // The image's name as the file system spells it.
  aboutFile<ChartExportError>(
      out, [&] { form->Chart1->saveImage(QFile::decodeName(QByteArray::fromStdString(out))); });
  return 0;
}

}  // namespace nelvo::cli
