// nelvo plot renders the viewer's chart into an image without a display.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>

#include "chart/chart_file_format.h"
#include "run_tool.h"
#include "support/line_list_fixture.h"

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

TEST(NelvoPlot, ErrorsAndUsage) {
  TempDir dir;
  const std::string file = sample(dir);
  testing::ToolRun run = runTool(dir, "plot " + file + " --from x --out " + dir.path("a.png"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nelvo: 'x' is not a valid floating point value\n");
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

}  // namespace
}  // namespace nelvo
