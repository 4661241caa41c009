#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/chart_export_error.h"
#include "chart/line_chart.h"
#include "linelist/child_process.h"

using nelvo::ChartExportError;
using nelvo::LineChart;
using nelvo::SeriesStyle;

namespace {

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, as the system spells them.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

// The text of what a save threw, or "saved".
std::string saveResult(LineChart& chart, const std::string& path) {
  try {
    chart.saveImageToRawPath(path);
  } catch (const ChartExportError& e) {
    return e.what();
  }
  return "saved";
}

// A chart of 200 x 150 with one stick.
void fill(LineChart& chart) {
  chart.resize(200, 150);
  chart.addPoint(chart.addSeries(SeriesStyle::Sticks, Qt::red), 1, 1);
}

constexpr qint64 kBmpSize = 54 + 200 * 150 * 4;

}  // namespace

class ChartFileSafetyTest : public QObject {
  Q_OBJECT

 private slots:
  void anExistingFifoFailsAtOnce();
  void aWritableFileInAReadOnlyFolderIsWritten();
  void namesKeepTheirBytes();
};

// Reproduces a save onto an existing FIFO that blocked for ever.
void ChartFileSafetyTest::anExistingFifoFailsAtOnce() {
  LineChart chart;
  fill(chart);
  QTemporaryDir dir;
  const std::string fifo = dir.filePath("pipe.bmp").toStdString();
  QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
  ::alarm(20);  // a save that blocks ends the test here instead of hanging it
  const std::string result = saveResult(chart, fifo);
  ::alarm(0);
  QCOMPARE(result, "Cannot create file \"" + fifo + "\". '" + fifo + "' is not a regular file");
  struct stat info {};
  QCOMPARE(::lstat(fifo.c_str(), &info), 0);
  QVERIFY(S_ISFIFO(info.st_mode));
  QCOMPARE(namesIn(dir.path().toStdString()).size(), std::size_t{1});
}

// Reproduces Save Chart failing in a read-only folder although the file itself is writable.
void ChartFileSafetyTest::aWritableFileInAReadOnlyFolderIsWritten() {
  LineChart chart;
  fill(chart);
  chart.renderImage();
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string target = folder + "/open.bmp";
  writeBytes(target, "earlier");
  QCOMPARE(::chmod(target.c_str(), 0666), 0);
  const auto save = [&] { return saveResult(chart, target) == "saved" ? 0 : 1; };
  if (::geteuid() == 0) {
    // The superuser writes any folder: save as an unprivileged user in a child process.
    QCOMPARE(::chmod(folder.c_str(), 0755), 0);
    const std::optional<int> status = nelvo::testing::runAsUser(nelvo::testing::kNobody, save);
    if (!status) QSKIP("cannot act as another user");
    QCOMPARE(*status, 0);
  } else {
    QCOMPARE(::chmod(folder.c_str(), 0555), 0);
    const int status = save();
    ::chmod(folder.c_str(), 0755);
    QCOMPARE(status, 0);
  }
  const std::string bytes = readBytes(target);
  QCOMPARE(qint64(bytes.size()), kBmpSize);
  QCOMPARE(bytes.substr(0, 2), std::string("BM"));
  QCOMPARE(namesIn(folder), std::vector<std::string>{"open.bmp"});
}

// Reproduces an output name written as "caf\xef\xbf\xbd.png" when given as "caf\xe9.png".
void ChartFileSafetyTest::namesKeepTheirBytes() {
  LineChart chart;
  fill(chart);
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  QCOMPARE(saveResult(chart, folder + "/caf\xe9.png"), std::string("saved"));
  QCOMPARE(namesIn(folder), std::vector<std::string>{"caf\xe9.png"});
  QCOMPARE(readBytes(folder + "/caf\xe9.png").substr(0, 4), std::string("\x89PNG"));

  const std::string missing = folder + "/d\xe9j\xe0/x.bmp";
  QCOMPARE(saveResult(chart, missing),
           "Cannot create file \"" + missing + "\". " + std::strerror(ENOENT));
  QCOMPARE(saveResult(chart, folder + "/caf\xe9.BMP.xyz"), std::string("Saving bitmap failed."));
  QCOMPARE(namesIn(folder).size(), std::size_t{1});
  ::unlink((folder + "/caf\xe9.png").c_str());  // a name QTemporaryDir cannot spell
}

QTEST_MAIN(ChartFileSafetyTest)
#include "chart_file_safety_test.moc"
