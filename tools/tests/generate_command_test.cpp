// Runs the built nelvo-generate on small counts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "linelist/converter.h"
#include "support/temp_dir.h"
#include "synthetic_lines.h"

namespace nelvo::generator {
namespace {

namespace fs = std::filesystem;
using nelvo::testing::readFile;

class GenerateCommand : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.path(name); }

  // The shell's command line of nelvo-generate with these arguments. Appended
  // piece by piece: GCC 12 warns falsely (-Warray-bounds) on a chain of
  // string + literal once the headers are precompiled.
  static std::string commandLine(const std::string& arguments) {
    std::string command = "'";
    command.append(NELVO_GENERATE_PATH).append("' ").append(arguments);
    return command;
  }

  // The exit code of nelvo-generate with these arguments.
  static int run(const std::string& arguments) {
    const std::string command = commandLine(arguments).append(" 2>/dev/null");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  nelvo::testing::TempDir folder_;
};

TEST_F(GenerateCommand, WritesTheLinesOfTheLibraryWithTheGivenOptions) {
  ASSERT_EQ(run("--lines 1234 --seed 5 --from 600 --to 700 --out '" + path("a.reduced") + "'"), 0);
  GeneratorOptions options;
  options.lines = 1234;
  options.seed = 5;
  options.from = 600;
  options.to = 700;
  std::string expected(1234 * 46, '\0');
  SyntheticLines lines(options);
  for (std::size_t i = 0; i < 1234; ++i) lines.writeNext(expected.data() + i * 46);
  EXPECT_EQ(readFile(path("a.reduced")), expected);
}

TEST_F(GenerateCommand, ConvertingTheFullFormGivesTheReducedFormOfTheSameSeed) {
  // More bytes than one 8 MiB output block in both forms, so block boundaries are covered too.
  const std::string common = "--lines 200000 --seed 3 --from 2000 --to 2500 ";
  ASSERT_EQ(run(common + "--out '" + path("r.reduced") + "'"), 0);
  ASSERT_EQ(run(common + "--form full --out '" + path("f.par") + "'"), 0);
  EXPECT_EQ(fs::file_size(path("f.par")), 200000u * 162u);
  const ConversionCount count = convertFullWidth(path("f.par"), path("f.par.reduced"));
  EXPECT_EQ(count.converted, 200000);
  EXPECT_EQ(count.skipped, 0);
  EXPECT_TRUE(readFile(path("f.par.reduced")) == readFile(path("r.reduced")));
}

TEST_F(GenerateCommand, WritesTheRealisticCatalogueFormWithItsOptions) {
  ASSERT_EQ(run("--lines 700 --seed 2 --model realistic --form 160 --line-end crlf "
                "--other-molecules 10 --out '" +
                path("a.par") + "'"),
            0);
  GeneratorOptions options;
  options.lines = 700;
  options.seed = 2;
  options.model = LineModel::Realistic;
  options.form = LineForm::Catalogue;
  options.lineEnd = LineEnd::CrLf;
  options.otherMoleculesPercent = 10;
  std::string expected(700 * 162, '\0');
  SyntheticLines lines(options);
  for (std::size_t i = 0; i < 700; ++i) lines.writeNext(expected.data() + i * 162);
  EXPECT_EQ(readFile(path("a.par")), expected);
}

TEST_F(GenerateCommand, ZeroLinesGiveAnEmptyFile) {
  ASSERT_EQ(run("--lines 0 --out '" + path("empty.reduced") + "'"), 0);
  EXPECT_EQ(fs::file_size(path("empty.reduced")), 0u);
}

TEST_F(GenerateCommand, BadArgumentsFailWithUsageAndWriteNothing) {
  const std::string out = " --out '" + path("x.reduced") + "'";
  const std::string cases[] = {
      "--lines 10",                                          // no --out
      "--seed 1" + out,                                      // no --lines
      "--lines -5" + out,                                    // negative count
      "--lines 12x" + out,                                   // not a number
      "--lines 10 --form wide" + out,                        // unknown form
      "--lines 10 --from 900 --to 800" + out,                // reversed range
      "--lines 10 --to 100000" + out,                        // wider than the 12-character field
      "--lines 10 --colour red" + out,                       // unknown option
      "--lines 10 --out",                                    // option without a value
      "--lines 10 --model exact" + out,                      // unknown model
      "--lines 10 --line-end cr" + out,                      // unknown line end
      "--lines 10 --line-end lf" + out,                      // reduced records end in CR LF
      "--lines 10 --other-molecules 101" + out,              // share above 100 %
      "--lines 10 --other-molecules 5%" + out,               // not a number
      "--lines 100000000 --model realistic" + out,           // more lines than the model holds
      "--lines 10 --model realistic --from 0 --to 1" + out,  // no band there
  };
  for (const std::string& arguments : cases) {
    EXPECT_EQ(run(arguments), 2) << arguments;
    EXPECT_FALSE(fs::exists(path("x.reduced"))) << arguments;
  }
}

// Reproduces "--help needs a value": the usage is asked for wherever an option may stand.
TEST_F(GenerateCommand, HelpPrintsTheUsageOnStandardOutput) {
  for (const std::string arguments : {"--help", "-h", "--lines 10 --help"}) {
    const std::string usage = path("usage.txt");
    const std::string command = commandLine(arguments).append(" >'").append(usage).append("' 2>&1");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << arguments;
    EXPECT_EQ(WEXITSTATUS(status), 0) << arguments;
    EXPECT_TRUE(readFile(usage).starts_with("usage: nelvo-generate --lines N --out FILE"))
        << arguments << ": " << readFile(usage);
  }
}

TEST_F(GenerateCommand, UnwritableTargetFails) {
  EXPECT_EQ(run("--lines 10 --out '" + path("missing/x.reduced") + "'"), 1);
}

}  // namespace
}  // namespace nelvo::generator
