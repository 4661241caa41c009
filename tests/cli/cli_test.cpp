// Runs the built nelvo tool on small line lists written by the tests.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/tiny_file_system.h"

namespace nelvo {
namespace {

using testing::records;
using testing::runTool;
using testing::sample;
using testing::TempDir;
using testing::ToolRun;

// On a reduced list, range prints the first and last wavenumbers and the count, with no molecules
// line.
TEST(NelvoTool, RangePrintsBoundsAndCount) {
  TempDir dir;
  const ToolRun run = runTool(dir, "range " + sample(dir));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1000.5 1003.125 4\n");
}

TEST(NelvoTool, LinesPrintsTheSelectedLinesAsCsv) {
  TempDir dir;
  const std::string file = sample(dir);
  // Each case's options go after the file. An empty --molecules selects nothing and leaves only
  // the header. --to 1002 keeps the line at exactly 1002, so the bound is inclusive, and spaces
  // around an option value are accepted. Rows stay in file order whatever order the molecules are
  // named in.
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

TEST(NelvoTool, ErrorsNameTheFileAndKeepRowsPrinted) {
  TempDir dir;
  // Fields left unnamed in records take defaults, H2O with intensity 1.234e-20 as the output
  // shows. The D exponent in the second record's intensity is rejected.
  const std::string file = dir.write(
      "bad.reduced", records({{.wavenumber = "1"}, {.wavenumber = "2", .intensity = "1.5D-20"}}));
  ToolRun run = runTool(dir, "lines " + file);
  EXPECT_EQ(run.status, 1);
  // The row before the bad record has already been written when the tool fails with status 1.
  EXPECT_EQ(run.out, "wavenumber,molecule,value\n1,H2O,1.234e-20\n");
  EXPECT_EQ(run.err, "nelvo: " + file + ": '1.5D-20' is not a valid floating point value\n");

  // A bad option value concerns no file: the message names the option.
  for (const auto& [arguments, error] : {std::pair{" --from 1,5", "--from: '1,5' is not a number"},
                                         {" --from 1 --to abc", "--to: 'abc' is not a number"},
                                         {" '--to=\x1b[2J'", "--to: '\\x1b[2J' is not a number"}}) {
    // A decimal comma is no number. An escape byte inside an option value is shown as \x1b, never
    // written raw.
    run = runTool(dir, "lines " + file + arguments);
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(run.err, "nelvo: " + std::string(error) + "\n");
  }

  const std::string missing = dir.path("missing.reduced");
  // Every command that opens the file, convert included, fails with the same words and exit
  // status.
  for (const std::string& arguments :
       {"range " + missing, "lines " + missing, "lines " + missing + " --from 1 --to 2",
        "lines " + missing + " --count --from 1 --to 2", "convert " + missing}) {
    run = runTool(dir, arguments);
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(run.err, "nelvo: " + missing + ": The specified file was not found\n") << arguments;
    // lines writes nothing before its file has opened.
    EXPECT_EQ(run.out, "") << arguments;
  }

  // A message that names its file already is not named twice.
  const std::string fifo = dir.path("fifo");
  // A named pipe is refused as not a regular file. That message quotes the path itself, so it gets
  // no second "FILE: " prefix.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  run = runTool(dir, "lines " + fifo);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nelvo: '" + fifo + "' is not a regular file\n");
}

// Writes to /dev/full fail with "No space left on device", so every command that writes standard
// output, help and version included, must exit 1 and say so.
TEST(NelvoTool, OutputThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  const std::string file = sample(dir);
  const std::string everyOutput[] = {"range " + file, "lines " + file, "lines " + file + " --count",
                                     "--help",        "lines --help",  "--version"};
  for (const std::string& arguments : everyOutput) {
    // The shell does the redirection. WEXITSTATUS takes the exit code out of the wait status that
    // std::system returns.
    const std::string command = std::string("'") + NELVO_TOOL + "' " + arguments +
                                " >/dev/full 2>'" + dir.path("stderr") + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1) << arguments;
    EXPECT_EQ(testing::readFile(dir.path("stderr")),
              "nelvo: standard output: No space left on device\n")
        << arguments;
  }
}

// Reproduces a fault: the scan went on to the end of the file after its output had failed.
TEST(NelvoTool, LinesStopsAtTheFirstFailedWrite) {
  TempDir dir;
  // Far more rows than the output buffer holds, then a record that fails.
  std::vector<testing::Line> lines(100000);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The wavenumbers rise from 1000.00 by 0.01 to 1999.99. For example, i = 10 gives "1000" "."
    // "1" "0" = 1000.10, just after 1000.09.
    lines[i].wavenumber = std::to_string(1000 + i / 100) + "." + std::to_string(i % 100 / 10) +
                          std::to_string(i % 10);  // in order: 1000.09 before 1000.10
  }
  // The bad record comes after all the output, so an error about it would show that the scan went
  // past the failed write. The expected message names standard output only.
  lines.push_back({.wavenumber = "2000", .intensity = "bad"});
  const std::string file = dir.write("long.reduced", records(lines));
  const std::string command = std::string("'") + NELVO_TOOL + "' lines '" + file +
                              "' >/dev/full 2>'" + dir.path("stderr") + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(testing::readFile(dir.path("stderr")),
            "nelvo: standard output: No space left on device\n");
}

// Every usage error exits 2 with one line naming the problem, then the --help hint, and writes
// nothing to standard output. convert and lines accept different --form sets, and a trailing comma
// in --molecules names an empty molecule.
TEST(NelvoTool, UsageErrorsSayWhatIsWrongOnOneLineAndExitWithTwo) {
  TempDir dir;
  const struct {
    const char* arguments;
    const char* problem;
  } cases[] = {
      {"", "no command given"},
      {"frobnicate", "unknown command 'frobnicate'"},
      {"range", "FILE is required"},
      {"range a b", "The following argument was not expected: b"},
      {"lines x --frob", "The following argument was not expected: --frob"},
      {"lines x --molecules N9", "unknown molecule 'N9' (use H2O, CO2, O3, CO, CH4, ...)"},
      {"lines x --molecules H2O,", "unknown molecule '' (use H2O, CO2, O3, CO, CH4, ...)"},
      {"lines x --quantity hw", "--quantity: hw not in {intensities,energies,all}"},
      {"lines x --from", "--from: 1 required NU missing"},
      {"convert a --form 80", "--form: 80 not in {full,160,252}"},
      {"lines a --form 80", "--form: 80 not in {reduced,160,252}"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(dir, c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.err, std::string("nelvo: ") + c.problem + "\nTry 'nelvo --help'.\n")
        << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
  }
}

// Help works as --help or -h, both at the top and for each command, even after a FILE argument.
TEST(NelvoTool, HelpAndVersionLikeAGnuTool) {
  TempDir dir;
  for (const char* arguments : {"--help", "-h"}) {
    const ToolRun run = runTool(dir, arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: nelvo [OPTIONS] COMMAND"), std::string::npos) << run.out;
  }
  for (const std::string command : {"range", "lines", "convert"}) {
    for (const char* help : {" --help", " -h", " FILE --help"}) {
      const ToolRun run = runTool(dir, command + help);
      EXPECT_EQ(run.status, 0) << command << help;
      EXPECT_NE(run.out.find("Usage: nelvo " + command + " [OPTIONS]"), std::string::npos)
          << run.out;
    }
  }
  const ToolRun run = runTool(dir, "--version");
  EXPECT_EQ(run.status, 0);
  // rfind at position 0 returns 0 only when the output starts with "nelvo ".
  EXPECT_EQ(run.out.rfind("nelvo ", 0), 0u);
}

// Options may come in any order, with the value after a space or an '='. A repeated option takes
// its last value: --from 5 gives way to --from=1001.
TEST(NelvoTool, OptionValuesEitherWayAndDashDashEndsOptions) {
  TempDir dir;
  const std::string file = sample(dir);
  const std::string expected = "wavenumber,molecule,value\n1001.25,CO2,5e-21\n1002,O3,2.5e-23\n";
  for (const char* options :
       {"--from 1001 --to 1002.5 --molecules O3,CO2", "--from=1001 --to=1002.5 --molecules=O3,CO2",
        "--molecules O3,CO2 --from=1001 --to 1002.5",
        "--from 5 --from=1001 --to 1002.5 "
        "--molecules CO2,O3"}) {
    const ToolRun run = runTool(dir, "lines " + file + " " + options);
    EXPECT_EQ(run.status, 0) << options << run.err;
    EXPECT_EQ(run.out, expected) << options;
  }
  // An empty value given with '='.
  EXPECT_EQ(runTool(dir, "lines " + file + " --molecules=").out, "wavenumber,molecule,value\n");

  // A file whose name starts with '-', after "--".
  std::rename(file.c_str(), dir.path("-lines.reduced").c_str());
  // Running from inside the folder passes the bare name that starts with '-'. "--" makes range
  // take it as FILE. Standard error is joined to stdout, so the equality also shows that nothing
  // was written there.
  const std::string command =
      "cd '" + dir.path("") + "' && '" + NELVO_TOOL + "' range -- -lines.reduced >stdout 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
  EXPECT_EQ(testing::readFile(dir.path("stdout")), "1000.5 1003.125 4\n");
}

// On a reduced list, all prints just intensity, energy and air half-width. --to 1002 drops only
// the O3 line at 1002, which --molecules excludes anyway.
TEST(NelvoTool, LinesWithQuantityAllPrintsEveryField) {
  TempDir dir;
  const ToolRun run =
      runTool(dir, "lines " + sample(dir) + " --quantity all --molecules H2O,CO2 --to 1002");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "wavenumber,molecule,intensity,energy,air_half_width\n"
            "1000.5,H2O,1.234e-20,12.5,0.07\n1001.25,CO2,5e-21,100,0.07\n");
}

TEST(NelvoTool, LinesWithQuantityAllStopsAtTheFirstFieldThatIsNoNumber) {
  // Lines over several of the scan's blocks; one of them bad, early, in the middle or last. The
  // rows before it are printed, as for the same file cut before it, then the error.
  TempDir dir;
  // Enough 46-byte records to span several of the scan's blocks, cycling through molecules 1 to 3.
  constexpr int kLines = 40000;
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) {
    lines.push_back(testing::record({.wavenumber = std::to_string(1000 + i) + ".25",
                                     .energy = std::to_string(i % 977) + ".5",
                                     .molecule = std::to_string(1 + i % 3)}));
  }
  struct BadField {
    std::size_t first, length;  // 0-based positions in the record
    std::string text;
    std::string quoted;  // as the error quotes it: the intensity trimmed, the others as they stand
  };
  // The three entries break the intensity (bytes 12 to 22), the energy (29 to 37) and the air
  // half-width (23 to 28), as the 46-byte layout places them.
  const BadField badFields[] = {{12, 11, " 1.5D-20   ", "1.5D-20"},
                                {29, 9, "   12.5.5", "   12.5.5 "},
                                {23, 6, " x.070", " x.070"}};
  for (const BadField& bad : badFields) {
    for (const int at : {0, 20000, kLines - 1}) {
      std::string good;
      for (int i = 0; i < at; ++i) good += lines[static_cast<std::size_t>(i)];
      std::string text = good;
      for (int i = at; i < kLines; ++i) text += lines[static_cast<std::size_t>(i)];
      // The bad text goes into the record at index at. For at = 20000 and the intensity, it starts
      // at byte 20000 * 46 + 12 = 920012.
      text.replace(static_cast<std::size_t>(at) * 46 + bad.first, bad.length, bad.text);
      const std::string badFile = dir.write("bad.reduced", text);
      // goodFile holds only the records before the bad one. Only its standard output is compared,
      // so the rows printed before the error must match it.
      const std::string goodFile = dir.write("good.reduced", good);
      const std::string trace = bad.text + " at " + std::to_string(at);
      const std::string range = " --from 0 --to 1e9";
      // The wide --from/--to bounds let every line through, so only the bad field stops the
      // output.
      const ToolRun expected = runTool(dir, "lines " + goodFile + " --quantity all" + range);
      ToolRun run = runTool(dir, "lines " + badFile + " --quantity all" + range);
      EXPECT_EQ(run.status, 1) << trace;
      EXPECT_EQ(run.out, expected.out) << trace;
      const std::string error =
          "nelvo: " + badFile + ": '" + bad.quoted + "' is not a valid floating point value\n";
      EXPECT_EQ(run.err, error) << trace;
      // --count prints no rows but still reads every field, so it fails with the same error.
      run = runTool(dir, "lines " + badFile + " --quantity all --count" + range);
      EXPECT_EQ(run.status, 1) << trace;
      EXPECT_EQ(run.err, error) << trace;
    }
  }
}

TEST(NelvoTool, ConvertWritesTheReducedFileAndCountsSkippedLines) {
  TempDir dir;
  // The line is 38 + 85 + 6 + 4 = 133 bytes, which clears the 129-byte minimum. "short line" does
  // not, and is counted as skipped.
  const std::string fullLine = std::string(38, '1') + std::string(85, ' ') + "     2" + "tail";
  // A CR LF ending, an LF ending and a last line with no ending are all accepted. With no target
  // given, the output goes to the source's name plus ".reduced".
  const std::string source = dir.write("lines.par", fullLine + "\r\nshort line\n" + fullLine);
  const ToolRun run = runTool(dir, "convert " + source);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "2 lines have been converted.\n1 lines shorter than 129 characters were skipped.\n");
  // Two converted lines of 46 bytes each.
  EXPECT_EQ(testing::readFile(source + ".reduced").size(), 2u * 46u);
}

// Reproduces a fault: a source of other molecules only gave an empty list with success.
TEST(NelvoTool, ConvertWithoutALineOfTheThreeMoleculesFails) {
  TempDir dir;
  // Padded to 160 columns. Both lines are molecule 5, so none is of H2O, CO2 or O3, and the
  // summary goes to standard error.
  std::string co = " 51 2000.395000 1.234E-20 3.456E-02.0750.0912  123.45670.75-.002000";
  co.resize(160, ' ');
  const std::string source = dir.write("co.par", co + "\r\n" + co + "\r\n");
  const ToolRun run = runTool(dir, "convert " + source);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "nelvo: 0 lines have been converted.\n2 lines of other molecules were "
            "skipped (5: 2).\nNo line of H2O, CO2 or O3 was found; nothing was written.\n");
  struct stat info {};
  // stat failing shows that no .reduced file was left behind.
  EXPECT_NE(::stat((source + ".reduced").c_str(), &info), 0);
}

// A list out of order, made elsewhere, is told once on standard error.
TEST(NelvoTool, AListOutOfOrderIsToldOnce) {
  TempDir dir;
  const std::string file = dir.write(
      "joined.reduced",
      records({{.wavenumber = "3000.0"}, {.wavenumber = "3001.0"}, {.wavenumber = "2000.0"}}));
  const std::string notice =
      "nelvo: Lines are not in wavenumber order after line 2: a plot may miss lines.\n";
  const ToolRun range = runTool(dir, "range " + file);
  EXPECT_EQ(range.status, 0);
  EXPECT_EQ(range.out, "3000 2000 3\n");
  EXPECT_EQ(range.err, notice);
  const ToolRun lines = runTool(dir, "lines --count --from 0 --to 5000 " + file);
  EXPECT_EQ(lines.status, 0);
  EXPECT_EQ(lines.out, "3\n");
  EXPECT_EQ(lines.err, notice);
}

// Reproduces faults: errors named a number ("I/O error 36"), a folder was
// "File access denied", an empty list "'' is not a valid floating point value".
TEST(NelvoTool, ErrorsSayTheReasonInWords) {
  TempDir dir;
  const std::string source = sample(dir);
  std::filesystem::create_directory(dir.path("folder"));
  const std::string empty = dir.write("empty.reduced", "");
  // Six bytes, short of one 46-byte record.
  const std::string stub = dir.write("stub.reduced", "1000.5");
  const std::string tooLong = dir.path(std::string(300, 'n'));
  // The link points to its own name, so resolving it never ends.
  std::filesystem::create_symlink("loop", dir.path("loop"));
  const struct {
    std::string arguments, error;
  } cases[] = {
      {"range " + dir.path("folder"), "'" + dir.path("folder") + "' is a folder"},
      {"range " + empty, "'" + empty + "' is empty"},
      {"range " + stub, "'" + stub + "' holds no whole record"},
      {"convert " + source + " " + tooLong, tooLong + ": File name too long"},
      {"convert " + source + " " + dir.path("loop"),
       dir.path("loop") + ": Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(dir, c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.err, "nelvo: " + c.error + "\n") << c.arguments;
  }
}

// Reproduces a fault: a conversion that filled the disk left a partly written target.
TEST(NelvoTool, AConversionOnAFullDiskKeepsTheEarlierOutput) {
  // A file system of 64 << 10 = 65536 bytes, too small for the 138,000 bytes of output.
  testing::TinyFileSystem disk(64 << 10);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system";
  TempDir dir;
  const std::string fullLine = std::string(38, '1') + std::string(85, ' ') + "     2\n";
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += fullLine;  // 138,000 bytes of records
  const std::string source = dir.write("lines.par", lines);
  // A target that already exists on the small disk must keep its old content when the write fails.
  const std::string target = disk.write("lines.reduced", "an earlier output");
  const ToolRun run = runTool(dir, "convert " + source + " " + target);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nelvo: " + target + ": No space left on device\n");
  EXPECT_EQ(testing::readFile(target), "an earlier output");
  // Exactly one entry, the old target, shows that no half-written file remains beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path("")),
                          std::filesystem::directory_iterator()),
            1);
}

// Reproduces a terminal retitled, cleared and turned red by `nelvo convert esc.par`;
// range and lines quoted field bytes the same way.
TEST(NelvoTool, ControlBytesFromAFileReachNoTerminalRaw) {
  TempDir dir;
  // A source of control bytes for convert, and a reduced record whose wavenumber holds an escape
  // byte.
  const std::string esc = dir.write("esc.par", "\x1b]0;PWNED\x07\x1b[2J\x1b[31mRED\n");
  const std::string list = dir.write("esc.reduced", records({{.wavenumber = "10\x1b[2J00"}}));
  const std::string field = "'10\\x1b[2J00' is not a valid floating point value\n";
  const struct {
    std::string arguments;
    std::string err;
  } cases[] = {
      {"convert " + esc, "nelvo: '" + esc +
                             "' is neither a full-width nor a 160-column line list (line 1: "
                             "\\x1b]0;PWNED\\x07\\x1b[2J\\x1b[31mRED)\n"},
      {"range " + list, "nelvo: " + list + ": " + field},
      {"lines " + list, "nelvo: " + list + ": " + field},
  };
  // All three commands show the bytes as \x escapes, in convert's line quote and in the field
  // error alike.
  for (const auto& c : cases) {
    const ToolRun run = runTool(dir, c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.err, c.err);
  }
}

// gzip stands for every compressed form here; the core's tests take all four.
TEST(NelvoTool, ConvertReadsACompressedSourceWhateverItsName) {
  TempDir dir;
  const std::string fullLine = std::string(38, '1') + std::string(85, ' ') + "     2" + "tail";
  // Two full-width lines, with the gzip copy written under a .par name so that only its content
  // can show it is compressed.
  const std::string source = dir.write("lines.par", fullLine + "\n" + fullLine + "\n");
  const std::string packed = dir.path("packed.par");
  ASSERT_EQ(std::system(("gzip -c '" + source + "' >'" + packed + "'").c_str()), 0);
  ToolRun run = runTool(dir, "convert " + packed);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2 lines have been converted.\n");
  ASSERT_EQ(runTool(dir, "convert " + source).status, 0);
  // The compressed source gives byte for byte the same output as the plain one.
  EXPECT_EQ(testing::readFile(packed + ".reduced"), testing::readFile(source + ".reduced"));

  // A compressed file that holds no line list shows its bytes escaped.
  const std::string twice = dir.path("twice.gz");
  // Packing twice leaves one layer still compressed after the first is undone, and that layer is
  // no line list.
  ASSERT_EQ(std::system(("gzip -c '" + packed + "' >'" + twice + "'").c_str()), 0);
  run = runTool(dir, "convert " + twice);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("nelvo: '" + twice +
                                  "' is neither a full-width nor a 160-column line list (line 1: "
                                  "\\x1f\\x8b\\x08"))
      << run.err;
  // Every byte but the final newline is printable or a space, so no control byte reaches the
  // terminal.
  for (std::size_t i = 0; i + 1 < run.err.size(); ++i) {
    EXPECT_GE(static_cast<unsigned char>(run.err[i]), 0x20) << run.err;
  }

  // Cut short: the damaged stream is named, the earlier output stays.
  const std::string bytes = testing::readFile(packed);
  // Half of the gzip stream, so the data ends in the middle of the compressed data.
  const std::string cut = dir.write("cut.par", bytes.substr(0, bytes.size() / 2));
  const std::string earlier = dir.write("out.reduced", "earlier");
  run = runTool(dir, "convert " + cut + " " + earlier);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "nelvo: '" + cut + "' is a damaged gzip file (it ends inside its compressed data)\n");
  // The earlier target is left as it was after the failed conversion.
  EXPECT_EQ(testing::readFile(earlier), "earlier");
}

}  // namespace
}  // namespace nelvo
