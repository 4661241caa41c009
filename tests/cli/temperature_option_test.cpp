// nelvo lines and nelvo plot at another temperature than 296 K.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_tool.h"

namespace nelvo {
namespace {

using testing::runTool;
using testing::sample;
using testing::TempDir;
using testing::ToolRun;

// The CSV rows after the header, each split at its commas.
std::vector<std::vector<std::string>> rowsOf(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// S(1000 K) of the sample's lines written out from the formula, with Q(296 K)
// (Lagrange over the rows at 260-320 K) and Q(1000 K) (a row of the table).
double expectedAt1000K(const std::string& molecule, double s296, double energy, double nu) {
  const double c2 = 1.4387769;
  const double q296 = molecule == "H2O"   ? 174.5812264
                      : molecule == "CO2" ? 286.093948
                                          : 3483.736752;
  const double q1000 = molecule == "H2O" ? 1218.069 : molecule == "CO2" ? 2838.473 : 53437.5;
  return s296 * q296 / q1000 * std::exp(-c2 * energy / 1000) / std::exp(-c2 * energy / 296) *
         (1 - std::exp(-c2 * nu / 1000)) / (1 - std::exp(-c2 * nu / 296));
}

TEST(NelvoTool, LinesAtATemperatureScaleTheIntensities) {
  TempDir dir;
  const std::string file = sample(dir);
  // 296 K is today's output, byte for byte.
  for (const std::string quantity : {"intensities", "energies", "all"}) {
    EXPECT_EQ(runTool(dir, "lines " + file + " --quantity " + quantity + " --temperature 296").out,
              runTool(dir, "lines " + file + " --quantity " + quantity).out)
        << quantity;
  }
  // Energies do not depend on the temperature.
  EXPECT_EQ(runTool(dir, "lines " + file + " --quantity energies --temperature 1000").out,
            runTool(dir, "lines " + file + " --quantity energies").out);

  const ToolRun at296 = runTool(dir, "lines " + file + " --quantity all");
  const ToolRun values = runTool(dir, "lines " + file + " --temperature=1000");
  const ToolRun all = runTool(dir, "lines " + file + " --quantity all --temperature 1000");
  ASSERT_EQ(values.status, 0) << values.err;
  ASSERT_EQ(all.status, 0) << all.err;
  const auto before = rowsOf(at296.out);
  const auto scaled = rowsOf(values.out);
  const auto allScaled = rowsOf(all.out);
  ASSERT_EQ(before.size(), 4u);
  ASSERT_EQ(scaled.size(), 4u);
  ASSERT_EQ(allScaled.size(), 4u);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const std::vector<std::string>& line = before[i];
    const double expected =
        expectedAt1000K(line[1], std::stod(line[2]), std::stod(line[3]), std::stod(line[0]));
    SCOPED_TRACE(line[0]);
    // Seven significant digits, rounded: within half a unit of the seventh.
    EXPECT_TRUE(std::regex_match(scaled[i][2], std::regex(R"(\d\.\d{6}e[-+]\d\d)")))
        << scaled[i][2];
    EXPECT_NEAR(std::stod(scaled[i][2]) / expected, 1.0, 5e-7);
    // The same intensity in both forms; the other fields as at 296 K.
    EXPECT_EQ(allScaled[i][2], scaled[i][2]);
    EXPECT_EQ(allScaled[i][0], line[0]);
    EXPECT_EQ(allScaled[i][1], line[1]);
    EXPECT_EQ(allScaled[i][3], line[3]);
    EXPECT_EQ(allScaled[i][4], line[4]);
  }
  EXPECT_EQ(runTool(dir, "lines " + file + " --count --temperature 1000").out, "4\n");
}

// Outside the partition sums of a listed molecule: refused, naming the
// molecule and its limit; unlisted molecules do not count.
TEST(NelvoTool, TemperaturesOutsideThePartitionSumsAreRefused) {
  TempDir dir;
  const std::string file = sample(dir);
  const struct {
    std::string options;
    std::string error;
  } refusals[] = {
      {"--temperature 4000",
       "--temperature: 4000 K is above 3500 K, the highest temperature the partition sums of O3 "
       "cover"},
      {"--temperature 5000.5 --molecules CO2",
       "--temperature: 5000.5 K is above 5000 K, the highest temperature the partition sums of "
       "CO2 cover"},
      {"--temperature 0.5 --quantity all",
       "--temperature: 0.5 K is below 1 K, the lowest temperature the partition sums of H2O "
       "cover"},
  };
  for (const auto& refusal : refusals) {
    const ToolRun run = runTool(dir, "lines " + file + " " + refusal.options);
    EXPECT_EQ(run.status, 2) << refusal.options;
    EXPECT_EQ(run.out, "") << refusal.options;
    EXPECT_EQ(run.err, "nelvo: " + refusal.error + "\nTry 'nelvo --help'.\n");
  }
  const ToolRun notANumber = runTool(dir, "lines " + file + " --temperature 1e3K");
  EXPECT_EQ(notANumber.status, 1);
  EXPECT_EQ(notANumber.err, "nelvo: '1e3K' is not a valid floating point value\n");
  const ToolRun without = runTool(dir, "lines " + file + " --molecules H2O,CO2 --temperature 4000");
  EXPECT_EQ(without.status, 0) << without.err;
}

}  // namespace
}  // namespace nelvo
