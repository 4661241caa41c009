#include "linelist/converter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "linelist/errors.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using std::string_literals::operator""s;
using testing::readFile;
using testing::TempDir;

// A full-width line of the given length whose fields read as numbers; tag, at
// position 125 (copied, never read), tells lines apart, and the letters elsewhere
// tell their position. Position 20 holds a 'D' that the converter must turn into
// 'E'; the molecule number (127-129) is "  1".
std::string fullWidth(char tag, std::size_t length = 160) {
  std::string line = " 1000.123456 0.1234D-20 .07001234.56789";
  for (std::size_t i = line.size() + 1; i <= length; ++i) {
    line += i == 125               ? tag
            : i == 127 || i == 128 ? ' '
            : i == 129             ? '1'
                                   : static_cast<char>('a' + i % 26);
  }
  line.resize(length);
  return line;
}

// The record a full-width line (without its line end) becomes: positions 1-39
// and 125-129.
std::string recordOf(const std::string& line) {
  std::string record = line.substr(0, 39) + line.substr(124, 5) + "\r\n";
  record[19] = 'E';
  return record;
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ConvertFullWidth, SplitsLinesAndWritesOneRecordPerLongLine) {
  const std::string a = fullWidth('A'), b = fullWidth('B'), c = fullWidth('C');
  const std::string a129 = fullWidth('X', 129), short128 = fullWidth('S', 128);
  std::string crInside = a;
  crInside.insert(5, "\r");
  std::string crShort = short128;  // 129 bytes with its CR, 128 characters without
  crShort.insert(64, "\r");
  std::string odd = fullWidth('\0');  // bytes where the record is not read
  odd[124] = '\xff';
  odd[125] = '\x80';

  const struct {
    const char* name;
    std::string source;
    std::string expected;
    std::int64_t converted, skipped;
  } cases[] = {
      {"LF", a + "\n" + b + "\n", recordOf(a) + recordOf(b), 2, 0},
      {"CR LF", a + "\r\n" + b + "\r\n", recordOf(a) + recordOf(b), 2, 0},
      {"mixed line ends", a + "\r\n" + b + "\n" + c + "\r\n",
       recordOf(a) + recordOf(b) + recordOf(c), 3, 0},
      {"no final line end", a + "\n" + b, recordOf(a) + recordOf(b), 2, 0},
      {"lone CR dropped", crInside + "\n", recordOf(a), 1, 0},
      {"lone CR does not lengthen a line", crShort + "\r\n" + a, recordOf(a), 1, 1},
      {"CR before the end of input", a + "\r", recordOf(a), 1, 0},
      {"CR only: a lone CR ends each line", a + "\r" + b + "\r" + c,
       recordOf(a) + recordOf(b) + recordOf(c), 3, 0},
      {"129 characters", a129 + "\r\n", recordOf(a129), 1, 0},
      {"128 characters", short128 + "\r\n" + a, recordOf(a), 1, 1},
      {"short lines skipped", "short\n" + a + "\n\n" + b + "\r\nx", recordOf(a) + recordOf(b), 2,
       3},
      {"very long line", fullWidth('L', 5000) + "\n", recordOf(fullWidth('L', 5000)), 1, 0},
      {"Ctrl-Z after a line end", a + "\r\n\x1a" + b + "\r\n", recordOf(a), 1, 0},
      {"Ctrl-Z ends a line", a + "\x1a" + b, recordOf(a), 1, 0},
      {"bytes copied as they are", odd + "\r\n", recordOf(odd), 1, 0},
  };

  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir.write("lines.par", c.source);
    const std::string target = dir.path("lines.par.reduced");
    const ConversionCount count = convertFullWidth(source, target);
    EXPECT_EQ(readFile(target), c.expected);
    EXPECT_EQ(count.converted, c.converted);
    EXPECT_EQ(count.skipped, c.skipped);
    EXPECT_EQ(entries(dir.path("")), (std::vector<std::string>{"lines.par", "lines.par.reduced"}));
  }
}

TEST(ConvertFullWidth, SkipsLinesWhoseRecordsWouldNotReadBack) {
  const std::string a = fullWidth('A'), b = fullWidth('B');
  std::string badWavenumber = a, badMolecule = a, badEnergy = a, badHalfWidth = a,
              negativeMolecule = a;
  badWavenumber[4] = 'x';
  badMolecule[128] = ' ';
  badEnergy[38] = ',';  // the energy's last position
  badHalfWidth.replace(23, 6, "abcdef");
  negativeMolecule.replace(126, 3, "-12");
  TempDir dir;
  const std::string source = dir.write(
      "lines.par", a + "\n" + badWavenumber + "\nshort\n" + badMolecule + "\n" + badEnergy + "\n" +
                       badHalfWidth + "\n" + negativeMolecule + "\n" + b);
  const ConversionCount count = convertFullWidth(source, dir.path("lines.reduced"));
  EXPECT_EQ(readFile(dir.path("lines.reduced")), recordOf(a) + recordOf(b));
  EXPECT_EQ(count.converted, 2);
  EXPECT_EQ(count.skipped, 1);
  EXPECT_EQ(count.unreadable, 5);
  EXPECT_EQ(count.firstUnreadableLine, 2);
}

// Reproduces a fault: the record's position 39 came from the isotopologue code,
// so the energy's last digit was lost, and molecule 12 read as CO2.
TEST(ConvertFullWidth, KeepsTheEnergyWholeAndSkipsMoleculesOfTenAndMore) {
  // A line in the shape of a public H2O fragment's: E" 2126.4077, isotopologue 161, molecule 1.
  std::string line = " 2000.007936  1.052D-250.0732 2126.4077";
  line += std::string(123 - line.size(), ' ') + "161  1 0.76";
  line.resize(252, ' ');
  std::string co2 = line, molecule12 = line, molecule10 = line, padded = line;
  co2.replace(123, 6, "626  2");
  molecule12.replace(123, 6, "291 12");
  molecule10.replace(123, 6, "  1 10");
  padded.replace(123, 6, "161001");  // molecule 1 written with zeros
  TempDir dir;
  const std::string source = dir.write("lines.par", line + "\r\n" + molecule12 + "\r\n" + co2 +
                                                        "\r\n" + molecule10 + "\r\n" + padded);
  const ConversionCount count = convertFullWidth(source, dir.path("lines.reduced"));
  EXPECT_EQ(readFile(dir.path("lines.reduced")),
            " 2000.007936  1.052E-250.0732 2126.407761  1\r\n"
            " 2000.007936  1.052E-250.0732 2126.407726  2\r\n"
            " 2000.007936  1.052E-250.0732 2126.407761001\r\n");
  EXPECT_EQ(count.converted, 3);
  EXPECT_EQ(count.otherMoleculeLines(), 2);
  EXPECT_EQ(count.otherMolecules[12], 1);
  EXPECT_EQ(count.otherMolecules[10], 1);
  EXPECT_EQ(
      conversionReport(count),
      "3 lines have been converted.\n2 lines of other molecules were skipped (10: 1, 12: 1).");
}

// Lines of varied length with CRs, CR LFs and a final Ctrl-Z spread over several
// read and write blocks, so line ends, CRs and skipped records fall on block boundaries.
TEST(ConvertFullWidth, JoinsLinesAcrossReadBlocks) {
  std::mt19937 random(2015);
  std::string source, expected;
  std::int64_t converted = 0, skipped = 0, unreadable = 0, firstUnreadable = 0, lineNumber = 0;
  while (source.size() < 5'000'000) {
    const std::size_t length = 100 + random() % 200;
    std::string line = fullWidth(static_cast<char>('A' + random() % 26), length);
    // Some records would not read back: dropped wherever they fall in the output blocks.
    const bool bad = random() % 8 == 0;
    if (bad) line[2] = 'x';
    std::string raw = line;
    for (int crs = static_cast<int>(random() % 3); crs > 0; --crs) {
      raw.insert(random() % (raw.size() + 1), "\r");
    }
    source += raw + (random() % 2 ? "\r\n" : "\n");
    ++lineNumber;
    if (length < 129) {
      ++skipped;
    } else if (bad) {
      if (unreadable++ == 0) firstUnreadable = lineNumber;
    } else {
      expected += recordOf(line);
      ++converted;
    }
  }
  source += "\x1a" + fullWidth('Z');

  TempDir dir;
  const std::string target = dir.path("big.reduced");
  const ConversionCount count = convertFullWidth(dir.write("big", source), target);
  EXPECT_EQ(count.converted, converted);
  EXPECT_EQ(count.skipped, skipped);
  EXPECT_EQ(count.unreadable, unreadable);
  EXPECT_EQ(count.firstUnreadableLine, firstUnreadable);
  EXPECT_TRUE(readFile(target) == expected);
}

TEST(ConvertFullWidth, RerunReplacesTheEarlierOutput) {
  TempDir dir;
  const std::string target = dir.path("lines.par.reduced");
  dir.write("lines.par.reduced", std::string(10000, 'x'));
  const std::string line = fullWidth('A');
  const std::string source = dir.write("lines.par", line + "\r\n");
  convertFullWidth(source, target);
  convertFullWidth(source, target);
  EXPECT_EQ(readFile(target), recordOf(line));
}

// Every failure leaves an earlier output as it was and no temporary file behind.
TEST(ConvertFullWidth, FailureLeavesTheEarlierOutputAlone) {
  TempDir dir;
  const std::string source = dir.write("lines.par", fullWidth('A') + "\n");
  std::filesystem::create_directory(dir.path("folder"));
  const struct {
    const char* name;
    std::string source, target, message;
  } cases[] = {
      {"missing source", dir.path("missing.par"), dir.path("old.reduced"),
       "The specified file was not found"},
      {"source is a folder", dir.path("folder"), dir.path("old.reduced"), "File access denied"},
      {"target is a folder", source, dir.path("folder"), "File access denied"},
      {"target folder missing", source, dir.path("nowhere/lines.reduced"),
       "The specified file was not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("old.reduced", "earlier output");
    try {
      convertFullWidth(c.source, c.target);
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(readFile(dir.path("old.reduced")), "earlier output");
    EXPECT_EQ(entries(dir.path("")),
              (std::vector<std::string>{"folder", "lines.par", "old.reduced"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("folder")));
  }
}

// Run by the superuser, the conversion runs as another user, whom permissions bind.
TEST(ConvertFullWidth, UnwritableTargetFolderFailsAndLeavesNothing) {
  TempDir dir;
  const std::string source = dir.write("lines.par", fullWidth('A') + "\n");
  std::filesystem::create_directory(dir.path("locked"));
  ::chmod(dir.path("locked").c_str(), 0555);
  const auto convertIntoLockedFolder = [&] {
    try {
      convertFullWidth(source, dir.path("locked/lines.reduced"));
    } catch (const FileError& error) {
      return std::string(error.what()) == "File access denied" ? 0 : 1;
    }
    return 2;
  };
  if (::geteuid() == 0) {
    const auto status = testing::runAsUser(testing::kNobody, convertIntoLockedFolder);
    if (!status) GTEST_SKIP() << "cannot act as another user";
    EXPECT_EQ(*status, 0);
  } else {
    EXPECT_EQ(convertIntoLockedFolder(), 0);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path("locked")));
}

// A full-width line whose fields read as numbers, wavenumber given.
std::string readableFullWidth(const std::string& wavenumber) {
  std::string line = testing::rightAligned(wavenumber, 12) + " 0.1234E-20 .0700 1234.5678";
  line += std::string(123 - line.size(), 'q') + "     1" + std::string(31, ' ');
  return line;
}

// Reproduces a fault: converting a file onto itself replaced the source.
TEST(ConvertFullWidth, RefusesATargetThatIsTheSourceItself) {
  TempDir dir;
  const std::string content = readableFullWidth("1000.0") + "\r\n";
  const std::string source = dir.write("same.par", content);
  std::filesystem::create_hard_link(source, dir.path("hard.par"));
  std::filesystem::create_symlink(source, dir.path("soft.par"));
  for (const std::string& target :
       {source, dir.path("hard.par"), dir.path("soft.par"), dir.path("./same.par")}) {
    SCOPED_TRACE(target);
    try {
      convertFullWidth(source, target);
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + target + "' is the source file itself");
    }
    EXPECT_EQ(readFile(source), content);
  }
  EXPECT_EQ(entries(dir.path("")), (std::vector<std::string>{"hard.par", "same.par", "soft.par"}));
}

// Reproduces a fault: the temporary name made a valid 254-character target fail.
TEST(ConvertFullWidth, WritesATargetWithALongName) {
  TempDir dir;
  const std::string line = readableFullWidth("1000.0");
  const std::string source = dir.write("lines.par", line + "\n");
  const std::string target = dir.path(std::string(246, 'n') + ".reduced");
  EXPECT_EQ(convertFullWidth(source, target).converted, 1);
  EXPECT_EQ(readFile(target), recordOf(line));
  EXPECT_EQ(entries(dir.path("")).size(), 2u);
}

// Reproduces a fault: a read-only target was replaced and exposed to the caller.
TEST(ConvertFullWidth, ATargetTheCallerMayNotWriteStaysUntouched) {
  TempDir dir;
  ::chmod(dir.path("").c_str(), 0777);
  const std::string source = dir.write("lines.par", readableFullWidth("1000.0") + "\n");
  const std::string target = dir.write("lines.par.reduced", "private");
  ::chmod(target.c_str(), 0600);
  const auto status = testing::runAsUser(testing::kNobody, [&] {
    try {
      convertFullWidth(source, target);
    } catch (const FileError& error) {
      return std::string(error.what()) == "File access denied" ? 0 : 1;
    }
    return 2;
  });
  if (!status) GTEST_SKIP() << "cannot act as another user";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(readFile(target), "private");
  EXPECT_EQ(entries(dir.path("")), (std::vector<std::string>{"lines.par", "lines.par.reduced"}));
}

// Reproduces a fault: a conversion stopped by the file-size limit left its
// temporary file behind.
TEST(ConvertFullWidth, AConversionEndedBySignalLeavesNoTemporaryFile) {
  TempDir dir;
  std::string source;
  for (int i = 0; i < 20000; ++i) source += readableFullWidth(std::to_string(1000 + i)) + "\r\n";
  dir.write("lines.par", source);
  const std::string target = dir.write("lines.par.reduced", "earlier output");
  testing::ChildProcess child([&](testing::ChildProcess&) {
    const rlimit limit{100'000, 100'000};  // bytes: the 920 kB output stops midway
    ::setrlimit(RLIMIT_FSIZE, &limit);
    convertFullWidth(dir.path("lines.par"), target);
    return 0;
  });
  const int status = child.wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(readFile(target), "earlier output");
  EXPECT_EQ(entries(dir.path("")), (std::vector<std::string>{"lines.par", "lines.par.reduced"}));
}

// A 160-column catalogue line of the given molecule (columns 1-2, right-aligned)
// and wavenumber (columns 4-15) whose fields read as numbers.
std::string catalogueLine(const std::string& molecule,
                          const std::string& wavenumber = "2000.395000") {
  std::string line = testing::rightAligned(molecule, 2) + "1" +
                     testing::rightAligned(wavenumber, 12) +
                     " 1.234E-20 3.456E-02.0750.0912  123.45670.75-.002000";
  line.resize(160, ' ');
  return line;
}

// What one conversion gave: the output and counts, or the error's text.
struct Outcome {
  std::string output;
  ConversionCount count;
  std::string error;
};

Outcome convertInReadsOf(const std::string& source, const std::string& target,
                         std::size_t readBytes) {
  Outcome outcome;
  try {
    outcome.count = convertLineList(source, target, SourceForm::Detect, readBytes);
    outcome.output = readFile(target);
  } catch (const ConversionError& error) {
    outcome.error = error.what();
  }
  return outcome;
}

// Line ends, CRs, Ctrl-Z and the first line (from which the form is detected,
// and which an error quotes) falling across reads change nothing.
TEST(ConvertLineList, GivesTheSameResultForEveryReadSize) {
  const std::string a = fullWidth('A'), b = fullWidth('B'), c = fullWidth('C');
  std::string crInside = a;
  crInside.insert(100, "\r");
  std::string crShort = fullWidth('S', 128);  // 129 bytes with its CR, 128 characters without
  crShort.insert(64, "\r");
  std::string unreadable = b;
  unreadable[4] = 'x';
  std::string unreadable160 = catalogueLine("2");
  unreadable160[8] = ',';

  const struct {
    const char* name;
    std::string source;
    SourceForm form;
    std::int64_t converted;  // -1: no line list
  } cases[] = {
      {"full-width: CR LF, lone CRs, short, empty and unreadable lines, Ctrl-Z",
       a + "\r\n" + crInside + "\r\n" + crShort + "\r\nshort\n\r\n" + unreadable + "\n" + b +
           "\r\x1a" + c + "\n",
       SourceForm::FullWidth, 3},
      {"full-width: last line without line end", a + "\n" + b, SourceForm::FullWidth, 2},
      {"full-width: first line of 5000 characters", fullWidth('L', 5000) + "\r\n" + a,
       SourceForm::FullWidth, 2},
      {"160-column: other molecules and an unreadable line, LF",
       catalogueLine("1") + "\n" + catalogueLine("5") + "\n" + unreadable160 + "\n" +
           catalogueLine("3", "2001.5") + "\n" + catalogueLine("12"),
       SourceForm::Columns160, 2},
      {"160-column: another molecule first, CR LF",
       catalogueLine("7") + "\r\n" + catalogueLine("2") + "\r\n", SourceForm::Columns160, 1},
      {"Ctrl-Z first", "\x1a" + a, SourceForm::FullWidth, -1},
      {"160-column: CR line ends only", catalogueLine("1") + "\r" + catalogueLine("2") + "\r",
       SourceForm::Columns160, 2},
      {"160-column: out of order, lone CRs joining lines",
       catalogueLine("2", "2001.0") + "\r\n" + catalogueLine("1", "1999.5") + "\r\n" +
           catalogueLine("1", "2001.0") + "\rshort\r\n" + catalogueLine("3", "1000.25") + "\n",
       SourceForm::Columns160, 4},
      {"no line list, long first line", std::string(100, 'w') + "\r\nword\n", SourceForm::FullWidth,
       -1},
      {"no line list, CRs only", "\r\r\r\r\r", SourceForm::FullWidth, -1},
  };

  TempDir dir;
  const std::string target = dir.path("lines.reduced");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir.write("lines.par", c.source);
    const Outcome expected = convertInReadsOf(source, target, kConversionReadBytes);
    EXPECT_EQ(expected.count.form, c.form);
    EXPECT_EQ(expected.error.empty() ? expected.count.converted : -1, c.converted);
    for (const std::size_t readBytes : {0u, 1u, 2u, 3u, 7u, 64u}) {  // 0 reads as 1
      SCOPED_TRACE("reads of " + std::to_string(readBytes));
      std::filesystem::remove(target);
      const Outcome outcome = convertInReadsOf(source, target, readBytes);
      EXPECT_EQ(outcome.error, expected.error);
      EXPECT_TRUE(outcome.output == expected.output);
      EXPECT_EQ(outcome.count.form, expected.count.form);
      EXPECT_EQ(outcome.count.converted, expected.count.converted);
      EXPECT_EQ(outcome.count.skipped, expected.count.skipped);
      EXPECT_EQ(outcome.count.unreadable, expected.count.unreadable);
      EXPECT_EQ(outcome.count.firstUnreadableLine, expected.count.firstUnreadableLine);
      EXPECT_EQ(outcome.count.otherMolecules, expected.count.otherMolecules);
      EXPECT_EQ(outcome.count.joinedLines, expected.count.joinedLines);
      EXPECT_EQ(outcome.count.sorted, expected.count.sorted);
    }
  }
}

// Reproduces a fault: a source without a line of the three molecules gave an
// empty list with success, which every later command failed to read.
TEST(ConvertLineList, WritesNothingAndFailsWhenNoLineConverts) {
  std::string molecule12 = fullWidth('A');
  molecule12.replace(126, 3, " 12");
  const struct {
    const char* name;
    std::string source;
    std::string message;
  } cases[] = {
      {"empty", "", "0 lines have been converted."},
      {"Ctrl-Z first", "\x1a" + fullWidth('A'), "0 lines have been converted."},
      {"160-column lines of CO only",
       catalogueLine("5") + "\r\n" + catalogueLine("5") + "\r\nshort\r\n",
       "0 lines have been converted.\n2 lines of other molecules were skipped (5: 2).\n"
       "1 lines shorter than 55 characters were skipped."},
      {"full-width lines of molecule 12", molecule12 + "\n",
       "0 lines have been converted.\n1 lines of other molecules were skipped (12: 1)."},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir.write("lines.par", c.source);
    const std::string target = dir.write("lines.par.reduced", "earlier output");
    try {
      convertLineList(source, target);
      ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
      EXPECT_EQ(std::string(error.what()),
                c.message + "\nNo line of H2O, CO2 or O3 was found; nothing was written.");
    }
    EXPECT_EQ(readFile(target), "earlier output");
    EXPECT_EQ(entries(dir.path("")), (std::vector<std::string>{"lines.par", "lines.par.reduced"}));
  }
}

// Reproduces a fault: CR line ends gave one line with success.
TEST(ConvertLineList, EndsLinesAtLoneCrsOnlyWhereThereIsNoLf) {
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += catalogueLine("1", std::to_string(2000 + i)) + "\r";
  TempDir dir;
  const std::string target = dir.path("lines.reduced");
  const ConversionCount crOnly = convertLineList(dir.write("cr.par", lines), target);
  EXPECT_EQ(crOnly.converted, 20);
  EXPECT_EQ(crOnly.joinedLines, 0);
  EXPECT_EQ(conversionReport(crOnly), "20 lines have been converted.");

  // One LF anywhere: the lone CRs join lines, and the report says how many.
  const ConversionCount withLf = convertLineList(dir.write("lf.par", lines + "\n"), target);
  EXPECT_EQ(withLf.converted, 1);
  EXPECT_EQ(withLf.joinedLines, 19);
  EXPECT_EQ(conversionReport(withLf),
            "1 lines have been converted.\n19 lines ended by a lone CR were joined to the next "
            "line: the source's lines end at LF.");
}

// readableFullWidth lines of the given wavenumbers; each line's position 40
// (record position 40, never read) holds its index's last digit, so that the
// order of equal wavenumbers shows.
std::vector<std::string> numberedLines(const std::vector<double>& wavenumbers) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < wavenumbers.size(); ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", wavenumbers[i]);
    std::string line = readableFullWidth(text);
    line[124] = static_cast<char>('0' + i % 10);
    lines.push_back(line);
  }
  return lines;
}

// The records of lines sorted stably by their wavenumbers.
std::string stablySorted(std::vector<std::string> lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return std::stod(a.substr(0, 12)) < std::stod(b.substr(0, 12));
  });
  std::string records;
  for (const std::string& line : lines) records += recordOf(line);
  return records;
}

std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Reproduces a fault: two files joined in the wrong order converted to a list
// whose scans stop at once.
TEST(ConvertLineList, SortsASourceOutOfWavenumberOrder) {
  const std::vector<std::string> lines =
      numberedLines({3000.5, 3001.25, 2000.0, 2100.0, 2000.0, 3000.5, 2050.0});
  TempDir dir;
  const std::string target = dir.path("lines.reduced");
  const ConversionCount count =
      convertFullWidth(dir.write("lines.par", joinedLines(lines)), target);
  EXPECT_TRUE(count.sorted);
  EXPECT_EQ(count.converted, 7);
  EXPECT_EQ(readFile(target), stablySorted(lines));
  EXPECT_EQ(conversionReport(count),
            "7 lines have been converted.\n"
            "The source was not in wavenumber order; the lines were sorted.");

  const ConversionCount inOrder = convertFullWidth(
      dir.write("sorted.par", joinedLines(numberedLines({1.0, 1.0, 2.0}))), target);
  EXPECT_FALSE(inOrder.sorted);
  EXPECT_EQ(entries(dir.path("")),
            (std::vector<std::string>{"lines.par", "lines.reduced", "sorted.par"}));
}

// Many more records than the sort's memory holds: sorted in runs, merged in
// several passes; ties keep the source's order.
TEST(ConvertLineList, SortsASourceLargerThanTheSortMemory) {
  std::mt19937 random(19);
  std::vector<double> wavenumbers;
  for (int i = 0; i < 30000; ++i) wavenumbers.push_back(1000.0 + random() % 5000 / 4.0);
  const std::vector<std::string> lines = numberedLines(wavenumbers);
  TempDir dir;
  const std::string source = dir.write("lines.par", joinedLines(lines));
  const std::string target = dir.path("lines.reduced");
  constexpr std::size_t kSortMemory = 32 << 10;  // about 500 records
  const ConversionCount count =
      convertLineList(source, target, SourceForm::FullWidth, 4096, kSortMemory);
  EXPECT_TRUE(count.sorted);
  EXPECT_EQ(count.converted, 30000);
  EXPECT_TRUE(readFile(target) == stablySorted(lines));
  EXPECT_EQ(entries(dir.path("")), (std::vector<std::string>{"lines.par", "lines.reduced"}));
}

// A conversion ended by a signal while it sorts leaves no file of its own.
TEST(ConvertLineList, ASignalWhileSortingLeavesNoTemporaryFile) {
  std::vector<double> wavenumbers;
  for (int i = 0; i < 200000; ++i) wavenumbers.push_back(9000.0 - i / 100.0);
  TempDir dir;
  const std::string source = dir.write("lines.par", joinedLines(numberedLines(wavenumbers)));
  const std::string target = dir.write("lines.par.reduced", "earlier output");
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(signalNumber);
    testing::ChildProcess child([&](testing::ChildProcess& self) {
      self.ready();
      convertLineList(source, target, SourceForm::FullWidth, kConversionReadBytes, 16 << 10);
      return 0;
    });
    ASSERT_TRUE(child.waitUntilReady());
    ::usleep(50'000);
    child.signal(signalNumber);
    const int status = child.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_EQ(readFile(target), "earlier output");
    std::vector<std::string> left = entries(dir.path(""));
    // The output's own temporary file outlives a SIGKILL (see OutputFile); the sort's never does.
    if (signalNumber == SIGKILL) {
      std::erase_if(left, [](const std::string& name) { return name.ends_with(".partial"); });
    }
    EXPECT_EQ(left, (std::vector<std::string>{"lines.par", "lines.par.reduced"}));
  }
}

TEST(ConversionMessage, StatesTheCount) {
  EXPECT_EQ(conversionMessage(0), "0 lines have been converted.");
  EXPECT_EQ(conversionMessage(1234567), "1234567 lines have been converted.");
}

}  // namespace
}  // namespace nelvo
