// nelvo plot renders the viewer's chart into an image without a display.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "chart/chart_file_format.h"
#include "run_tool.h"
#include "support/catalogue_fixture.h"
#include "support/line_list_fixture.h"
#include "support/tiny_file_system.h"

namespace nelvo {
namespace {

using testing::runTool;
using testing::sample;
using testing::TempDir;

// How many pixels of the image have exactly this colour.
int pixelsOf(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  }
  return count;
}

TEST(NelvoPlot, DrawsTheTickedMoleculesInTheirColours) {
  TempDir dir;
  const std::string out = dir.path("chart.png");
  const testing::ToolRun run =
      runTool(dir, "plot " + sample(dir) + " --molecules H2O,O3 --out " + out);
  ASSERT_EQ(run.status, 0) << run.err;
  const QImage image(QString::fromStdString(out));
  EXPECT_EQ(image.size(), QSize(696, 441));
  EXPECT_GT(pixelsOf(image, QColor(255, 0, 0)), 20);  // H2O sticks
  EXPECT_GT(pixelsOf(image, QColor(0, 128, 0)), 5);   // O3 stick and legend symbol
  EXPECT_EQ(pixelsOf(image, QColor(0, 0, 255)), 0);   // CO2 not ticked
}

// A catalogue's molecules beyond the three are drawn as the window draws them
// once their boxes are ticked: each in its own colour, named in the legend
// and in the title.
TEST(NelvoPlot, DrawsACataloguesOtherMolecules) {
  TempDir dir;
  using testing::line160;
  const std::string file = dir.write(
      "mixed.par", testing::file160({line160("1", "1", "2040.000000", "1.571E-21", "1059.8353"),
                                     line160("6", "1", "2042.500000", "2.000E-20", "300.2500"),
                                     line160("5", "1", "2044.250000", "4.000E-19", "20.5000"),
                                     line160("5", "2", "2046.000000", "1.000E-21", "20.5000")}));
  const std::string png = dir.path("chart.png");
  testing::ToolRun run = runTool(dir, "plot " + file + " --molecules CO,CH4 --out " + png);
  ASSERT_EQ(run.status, 0) << run.err;
  const QImage image(QString::fromStdString(png));
  EXPECT_GT(pixelsOf(image, QColor(128, 0, 128)), 20);  // CO: two sticks and the legend symbol
  EXPECT_GT(pixelsOf(image, QColor(0, 206, 209)), 10);  // CH4: a stick and the legend symbol
  EXPECT_EQ(pixelsOf(image, QColor(255, 0, 0)), 0);     // H2O not ticked

  const std::string svg = dir.path("chart.svg");
  run = runTool(dir, "plot " + file + " --molecules CH4,CO --out " + svg);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = testing::readFile(svg);
  EXPECT_NE(text.find(">CO CH4 : 3 lines<"), std::string::npos);
  const std::size_t monoxide = text.find(">CO<");
  const std::size_t methane = text.find(">CH4<");
  ASSERT_NE(monoxide, std::string::npos);
  ASSERT_NE(methane, std::string::npos);
  EXPECT_LT(monoxide, methane);  // the legend's rows in molecule order
}

TEST(NelvoPlot, SizeAndFormatFollowTheOptions) {
  TempDir dir;
  const std::string out = dir.path("chart.bmp");
  const testing::ToolRun run =
      runTool(dir, "plot " + sample(dir) + " --quantity energies --size 300x200 --out " + out);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string bytes = testing::readFile(out);
  ASSERT_GT(bytes.size(), 30u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(bytes[28], 32);  // bits per pixel
  EXPECT_EQ(QImage(QString::fromStdString(out)).size(), QSize(300, 200));
}

TEST(NelvoPlot, OpensAFileWhoseNameIsNotUtf8) {
  TempDir dir;
  const std::string name = dir.path("caf\xe9.reduced");
  std::rename(sample(dir).c_str(), name.c_str());
  const testing::ToolRun run = runTool(dir, "plot '" + name + "' --out " + dir.path("a.png"));
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(NelvoPlot, VectorFormatsAndNamesKeptAsBytes) {
  TempDir dir;
  const std::string file = sample(dir);
  const struct {
    const char* name;
    std::string magic;
  } cases[] = {{"chart.pdf", "%PDF"}, {"chart.svg", "<?xml"}, {"caf\xe9.png", "\x89PNG"}};
  for (const auto& c : cases) {
    const std::string out = dir.path(c.name);
    const testing::ToolRun run = runTool(dir, "plot " + file + " --out '" + out + "'");
    ASSERT_EQ(run.status, 0) << c.name << run.err;
    EXPECT_EQ(testing::readFile(out).substr(0, c.magic.size()), c.magic) << c.name;
  }
}

TEST(NelvoPlot, TheWeakestLineChoiceShowsWeakLines) {
  TempDir dir;
  const std::string file =
      dir.write("weak.reduced", testing::records({{.wavenumber = "1000", .intensity = "0.1E-19"},
                                                  {.wavenumber = "1001", .intensity = "0.3E-28"},
                                                  {.wavenumber = "1002", .intensity = "0.1E-19"}}));
  const std::string fixed = dir.path("fixed.png");
  const std::string weakest = dir.path("weakest.png");
  ASSERT_EQ(runTool(dir, "plot " + file + " --out " + fixed).status, 0);
  ASSERT_EQ(runTool(dir, "plot " + file + " --lower-edge weakest --out " + weakest).status, 0);
  // The weak line is a red stick in the middle only when the axis reaches down to it.
  const auto middleColumnIsRed = [](const std::string& path) {
    const QImage image(QString::fromStdString(path));
    int red = 0;
    for (int x = image.width() / 2 - 30; x < image.width() / 2 + 10; ++x) {
      for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
      }
    }
    return red > 0;
  };
  EXPECT_TRUE(middleColumnIsRed(weakest));
  EXPECT_FALSE(middleColumnIsRed(fixed));
  EXPECT_EQ(runTool(dir, "plot " + file + " --lower-edge 1 --out " + fixed).status, 2);
}

// At 296 K the image of today; at 1000 K another (the sticks and the axis
// caption); a temperature outside the partition sums of a plotted molecule is refused.
TEST(NelvoPlot, DrawsTheIntensitiesAtTheTemperatureAsked) {
  TempDir dir;
  const std::string file = sample(dir);
  const auto image = [&](const std::string& options) {
    const std::string out = dir.path("chart.bmp");
    const testing::ToolRun run = runTool(dir, "plot " + file + " " + options + " --out " + out);
    EXPECT_EQ(run.status, 0) << options << run.err;
    return testing::readFile(out);
  };
  const std::string today = image("");
  EXPECT_EQ(image("--temperature 296"), today);
  EXPECT_NE(image("--temperature 1000"), today);
  EXPECT_EQ(image("--temperature 1000 --quantity energies"), image("--quantity energies"));
  const testing::ToolRun run =
      runTool(dir, "plot " + file + " --temperature 3600 --out " + dir.path("a.png"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "nelvo: --temperature: 3600 K is above 3500 K, the highest temperature the partition "
            "sums of O3 cover\nTry 'nelvo --help'.\n");
}

// Reproduces a title read at face value: it counts every plotted line, those
// below the axis's edge and those the chart cannot place included.
TEST(NelvoPlot, SaysOnStandardErrorWhatTheBottomBarSays) {
  TempDir dir;
  const std::string file =
      dir.write("edge.reduced", testing::records({{"1000.5", "0.1234E-19", "12.5", "1"},
                                                  {"1001", "0.1E-27", "10", "1"},
                                                  {"1002", "0.5E-29", "20", "2"},
                                                  {"1003", "0.1E+240", "30", "3"}}));
  const std::string out = " --out " + dir.path("a.png");
  const std::string undrawable =
      "nelvo: 1 of 4 lines cannot be shown: their values are out of the chart's reach\n";
  const struct {
    std::string options;
    std::string err;
  } cases[] = {
      {"", undrawable + "nelvo: 2 of 4 lines lie below 1E-25\n"},
      {" --lower-edge weakest", undrawable},  // every line is above that edge
      {" --quantity energies", ""},           // energies have no such edge
      {" --from 1000 --to 1000.9", ""},
  };
  for (const auto& c : cases) {
    const testing::ToolRun run = runTool(dir, "plot " + file + c.options + out);
    EXPECT_EQ(run.status, 0) << c.options;
    EXPECT_EQ(run.err, c.err) << c.options;
  }
}

TEST(NelvoPlot, ErrorsAndUsage) {
  TempDir dir;
  const std::string file = sample(dir);
  testing::ToolRun run = runTool(dir, "plot " + file + " --from x --out " + dir.path("a.png"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nelvo: --from: 'x' is not a number\n");
  run = runTool(dir, "plot " + file + " --out " + dir.path("a.xyz"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nelvo: " + dir.path("a.xyz") +
                         ": Saving bitmap failed. The formats that work are " +
                         chartFileFormatList().toStdString() + ".\n");
  run = runTool(dir, "plot " + file);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "nelvo: --out is required\nTry 'nelvo --help'.\n");
  run = runTool(dir, "plot " + file + " --quantity all --out a.png");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(runTool(dir, "plot " + file + " --size 0x5 --out a.png").status, 2);
}

// Reproduces a fault: under a memory limit the PDF engine ran out of memory
// while the painter was destroyed, and the tool aborted (status 134) leaving a
// 0-byte temporary file. Whatever the limit, a run either writes the chart or
// fails with status 1 and says so, leaving nothing behind.
TEST(NelvoPlot, AVectorChartUnderAMemoryLimitIsWrittenOrRefusedCleanly) {
  TempDir dir;
  const std::string list = sample(dir);
  for (const char* name : {"chart.pdf", "chart.svg"}) {
    for (int megabytes = 90; megabytes <= 190; megabytes += 20) {
      SCOPED_TRACE(std::string(name) + " in " + std::to_string(megabytes) + " MB");
      TempDir out;
      const std::string path = out.path(name);
      const std::string command = "ulimit -v " + std::to_string(megabytes << 10) + "; '" +
                                  NELVO_TOOL + "' plot " + list + " --out " + path + " 2>'" +
                                  dir.path("stderr") + "'";
      const int raw = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(raw)) << raw;
      const std::string error = testing::readFile(dir.path("stderr"));
      if (WEXITSTATUS(raw) == 0) {
        EXPECT_GT(testing::readFile(path).size(), 1000u);
      } else {
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        EXPECT_NE(error.find(": out of memory\n"), std::string::npos) << error;
        EXPECT_EQ(error.find("terminate"), std::string::npos) << error;
        EXPECT_TRUE(std::filesystem::is_empty(out.path(""))) << error;
      }
    }
  }
}

// Reproduces a fault: an image that filled the disk replaced the earlier one
// with a truncated file.
TEST(NelvoPlot, AnImageThatDoesNotFitKeepsTheEarlierOne) {
  testing::TinyFileSystem disk(64 << 10);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system";
  TempDir dir;
  const std::string out = disk.write("chart.bmp", "the earlier chart");
  const testing::ToolRun run =
      runTool(dir, "plot " + sample(dir) + " --size 400x300 --out " + out);  // 480 KB of BMP
  EXPECT_EQ(run.status, 1);
  // The reason is the system's text in the user's language: the chart's
  // writer runs with the locale of the environment, as in the window.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "");
  const std::string reason = std::strerror(ENOSPC);
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(run.err, "nelvo: " + out + ": Cannot create file \"" + out + "\". " + reason + "\n");
  EXPECT_EQ(testing::readFile(out), "the earlier chart");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path("")),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace nelvo
