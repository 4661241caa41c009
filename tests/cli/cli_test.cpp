// Runs the built nelvo tool on small line lists written by the tests.
#include <gtest/gtest.h>

#include <string>

#include "run_tool.h"

namespace nelvo {
namespace {

using testing::records;
using testing::runTool;
using testing::sample;
using testing::TempDir;
using testing::ToolRun;

TEST(NelvoTool, RangePrintsBoundsAndCount) {
  TempDir dir;
  const ToolRun run = runTool(dir, "range " + sample(dir));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1000.5 1003.125 4\n");
}

TEST(NelvoTool, LinesPrintsTheSelectedLinesAsCsv) {
  TempDir dir;
  const std::string file = sample(dir);
  const struct {
    std::string options;
    std::string expected;
  } cases[] = {
      {"",
       "wavenumber,molecule,value\n1000.5,H2O,1.234e-20\n1001.25,CO2,5e-21\n1002,O3,2.5e-23\n"
       "1003.125,H2O,1e-19\n"},
      {"--from 1001 --to 1002.5 --molecules O3,CO2",
       "wavenumber,molecule,value\n1001.25,CO2,5e-21\n1002,O3,2.5e-23\n"},
      {"--quantity energies --molecules H2O",
       "wavenumber,molecule,value\n1000.5,H2O,12.5\n1003.125,H2O,0.5\n"},
      {"--molecules ''", "wavenumber,molecule,value\n"},
      {"--count --to ' 1002 '", "3\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(dir, "lines " + file + " " + c.options);
    EXPECT_EQ(run.status, 0) << c.options << run.err;
    EXPECT_EQ(run.out, c.expected) << c.options;
  }
}

TEST(NelvoTool, ErrorsGiveTheExactTextAndKeepRowsPrinted) {
  TempDir dir;
  const std::string file = dir.write(
      "bad.reduced", records({{.wavenumber = "1"}, {.wavenumber = "2", .intensity = "1.5D-20"}}));
  ToolRun run = runTool(dir, "lines " + file);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "wavenumber,molecule,value\n1,H2O,1.234e-20\n");
  EXPECT_EQ(run.err, "nelvo: '1.5D-20' is not a valid floating point value\n");

  run = runTool(dir, "lines " + file + " --from 1,5");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nelvo: '1,5' is not a valid floating point value\n");

  run = runTool(dir, "range " + dir.path("missing.reduced"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nelvo: The specified file was not found\n");
}

TEST(NelvoTool, OutputThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  const std::string command = std::string("'") + NELVO_TOOL + "' range '" + sample(dir) +
                              "' >/dev/full 2>'" + dir.path("stderr") + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(testing::readFile(dir.path("stderr")), "nelvo: Disk full\n");
}

TEST(NelvoTool, UsageErrorsExitWithTwo) {
  TempDir dir;
  for (const char* arguments :
       {"", "frobnicate", "range", "lines x --molecules N2", "lines x --molecules H2O,",
        "lines x --quantity hw", "lines x --from"}) {
    const ToolRun run = runTool(dir, arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("usage: nelvo"), std::string::npos) << arguments;
  }
  EXPECT_EQ(runTool(dir, "--help").status, 0);
}

TEST(NelvoTool, ConvertWritesTheReducedFileAndCountsSkippedLines) {
  TempDir dir;
  const std::string fullLine = std::string(38, '1') + std::string(85, ' ') + "     2" + "tail";
  const std::string source = dir.write("lines.par", fullLine + "\r\nshort line\n" + fullLine);
  const ToolRun run = runTool(dir, "convert " + source);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "2 lines have been converted.\n1 lines shorter than 129 characters were skipped.\n");
  EXPECT_EQ(testing::readFile(source + ".reduced").size(), 2u * 46u);
}

}  // namespace
}  // namespace nelvo
