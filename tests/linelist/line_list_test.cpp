/*
 * Tests readRange, which counts the whole records of a reduced file and takes the wavenumbers of
 * its first and last record into a LineListRange. Each test writes bytes made by the fixture's
 * records helper into a TempDir and reads the range back. A parameterized suite checks, for each
 * bad file, both the error text and what the range already held when the error was thrown. A last
 * test checks the file errors for a missing name and for a folder.
 */
#include "linelist/line_list.h"

#include <gtest/gtest.h>

#include "linelist/errors.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::Line;
using testing::records;
using testing::TempDir;

TEST(ReadRange, FindsCountAndFirstAndLastWavenumbers) {
  TempDir dir;
  // nu1 is read from the first record, leading space and all, and nu2 from the last; the middle
  // record only adds to the count.
  const std::string path = dir.write("a.reduced", records({{.wavenumber = " 1000.123456"},
                                                           {.wavenumber = "1050.5"},
                                                           {.wavenumber = "1099.75"}}));
  LineListRange range;
  readRange(path, range);
  EXPECT_EQ(range.countLines, 3);
  EXPECT_EQ(range.nu1, 1000.123456);
  EXPECT_EQ(range.nu2, 1099.75);
}

TEST(ReadRange, OneRecordGivesTheSameBounds) {
  TempDir dir;
  LineListRange range;
  readRange(dir.write("one.reduced", records({{.wavenumber = "2000.5"}})), range);
  EXPECT_EQ(range.countLines, 1);
  EXPECT_EQ(range.nu1, 2000.5);
  EXPECT_EQ(range.nu2, 2000.5);
}

TEST(ReadRange, PartialLastRecordIsIgnored) {
  TempDir dir;
  // The 14-byte tail is shorter than a record, so it is not counted and nu2 is 20.25, not 30.0.
  const std::string bytes =
      records({{.wavenumber = "10.5"}, {.wavenumber = "20.25"}}) + "  30.0 partial";
  LineListRange range;
  readRange(dir.write("partial.reduced", bytes), range);
  EXPECT_EQ(range.countLines, 2);
  EXPECT_EQ(range.nu2, 20.25);
}

// The failures keep what was read before them, so the window can still show it.
struct RangeFailure {
  const char* name;
  std::string bytes;
  const char* message;
  // countLines and nu1 are what the range must hold after the throw.
  std::int64_t countLines;
  double nu1;
};

// Names a case in gtest's output by its name alone instead of printing its bytes.
void PrintTo(const RangeFailure& failure, std::ostream* out) {
  *out << failure.name;
}

class ReadRangeFailure : public ::testing::TestWithParam<RangeFailure> {};

TEST_P(ReadRangeFailure, RaisesTheErrorAndKeepsWhatWasRead) {
  TempDir dir;
  LineListRange range;
  try {
    readRange(dir.write("bad.reduced", GetParam().bytes), range);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
  EXPECT_EQ(range.countLines, GetParam().countLines);
  EXPECT_EQ(range.nu1, GetParam().nu1);
  // No failing case gets as far as nu2, so every case expects it at 0.
  EXPECT_EQ(range.nu2, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadRangeFailure,
    ::testing::Values(
        RangeFailure{"Empty", "", "'' is not a valid floating point value", 0, 0.0},
        RangeFailure{"ShorterThanARecord", "      1000.5 0.12", "I/O error 131", 0, 1000.5},
        RangeFailure{"BadFirstWavenumber", records({{.wavenumber = "1,5"}, {}}),
                     "'1,5' is not a valid floating point value", 2, 0.0},
        RangeFailure{"BadLastWavenumber", records({{.wavenumber = "5"}, {.wavenumber = "x7"}}),
                     "'x7' is not a valid floating point value", 2, 5.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadRange, FileErrorsNameTheCause) {
  TempDir dir;
  LineListRange range;
  try {
    readRange(dir.path("missing.reduced"), range);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "The specified file was not found");
  }
  try {
    readRange(dir.path(""), range);  // the folder itself
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
}

}  // namespace
}  // namespace nelvo
