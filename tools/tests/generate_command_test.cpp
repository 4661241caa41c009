// Runs the built nelvo-generate on small counts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "linelist/converter.h"
#include "synthetic_lines.h"

namespace nelvo::generator {
namespace {

namespace fs = std::filesystem;

class GenerateCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("nelvo-generate-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  // The exit code of nelvo-generate with these arguments.
  static int run(const std::string& arguments) {
    const std::string command =
        std::string("'") + NELVO_GENERATE_PATH + "' " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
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
  EXPECT_EQ(contents(path("a.reduced")), expected);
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
  EXPECT_TRUE(contents(path("f.par.reduced")) == contents(path("r.reduced")));
}

TEST_F(GenerateCommand, ZeroLinesGiveAnEmptyFile) {
  ASSERT_EQ(run("--lines 0 --out '" + path("empty.reduced") + "'"), 0);
  EXPECT_EQ(fs::file_size(path("empty.reduced")), 0u);
}

TEST_F(GenerateCommand, BadArgumentsFailWithUsageAndWriteNothing) {
  const std::string out = " --out '" + path("x.reduced") + "'";
  const std::string cases[] = {
      "--lines 10",                            // no --out
      "--seed 1" + out,                        // no --lines
      "--lines -5" + out,                      // negative count
      "--lines 12x" + out,                     // not a number
      "--lines 10 --form wide" + out,          // unknown form
      "--lines 10 --from 900 --to 800" + out,  // reversed range
      "--lines 10 --to 100000" + out,          // wider than the 12-character field
      "--lines 10 --colour red" + out,         // unknown option
      "--lines 10 --out",                      // option without a value
  };
  for (const std::string& arguments : cases) {
    EXPECT_EQ(run(arguments), 2) << arguments;
    EXPECT_FALSE(fs::exists(path("x.reduced"))) << arguments;
  }
}

TEST_F(GenerateCommand, UnwritableTargetFails) {
  EXPECT_EQ(run("--lines 10 --out '" + path("missing/x.reduced") + "'"), 1);
}

}  // namespace
}  // namespace nelvo::generator
