#include "linelist/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "linelist/errors.h"
#include "linelist/temporary_file_registry.h"
#include "support/line_list_fixture.h"
#include "support/tiny_file_system.h"

namespace nelvo {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::readFile;
using testing::TempDir;

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct stat statOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) throw std::runtime_error("no " + path);
  return info;
}

std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileError& error) {
    return error.what();
  }
  return "no error";
}

TEST(OutputFile, WritesANewFileWithTheUsualMode) {
  TempDir dir;
  const mode_t previous = ::umask(022);
  writeOutputFile(dir.path("new.bin"), std::string("a\0b", 3));
  ::umask(previous);
  EXPECT_EQ(readFile(dir.path("new.bin")), std::string("a\0b", 3));
  EXPECT_EQ(statOf(dir.path("new.bin")).st_mode & 07777, 0644u);
  EXPECT_EQ(entries(dir.path("")), std::vector<std::string>{"new.bin"});
}

TEST(OutputFile, ReplacingKeepsTheTargetsModeAndOwner) {
  TempDir dir;
  const std::string target = dir.write("old.bin", "old content");
  ::chmod(target.c_str(), 0640);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), testing::kNobody, testing::kNobody), 0);
  }
  writeOutputFile(target, "new");
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(statOf(target).st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(statOf(target).st_uid, testing::kNobody);
  }
  EXPECT_EQ(entries(dir.path("")), std::vector<std::string>{"old.bin"});
}

// Reproduces a fault: a symlink target was replaced by a regular file.
TEST(OutputFile, ASymlinkWritesThroughToTheFileItNames) {
  TempDir dir;
  fs::create_directory(dir.path("real"));
  const std::string file = dir.write("real/data.bin", "old");
  fs::create_symlink("real/data.bin", dir.path("near"));    // relative
  fs::create_symlink(dir.path("near"), dir.path("chain"));  // absolute, to a link
  fs::create_symlink("real/missing.bin", dir.path("dangling"));

  writeOutputFile(dir.path("chain"), "through two links");
  EXPECT_EQ(readFile(file), "through two links");
  EXPECT_TRUE(fs::is_symlink(dir.path("near")));
  EXPECT_TRUE(fs::is_symlink(dir.path("chain")));

  writeOutputFile(dir.path("dangling"), "made where the link points");
  EXPECT_EQ(readFile(dir.path("real/missing.bin")), "made where the link points");
  EXPECT_TRUE(fs::is_symlink(dir.path("dangling")));
  EXPECT_EQ(entries(dir.path("real")), (std::vector<std::string>{"data.bin", "missing.bin"}));
}

// Reproduces a fault: an existing FIFO as output froze the writer.
TEST(OutputFile, TargetsThatAreNoRegularFilesFailAtOnceAndStayAsTheyWere) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0644), 0);
  fs::create_directory(dir.path("folder"));
  fs::create_symlink(dir.path("fifo"), dir.path("link-to-fifo"));
  const struct {
    std::string path, message;
  } cases[] = {
      {dir.path("fifo"), "'" + dir.path("fifo") + "' is not a regular file"},
      {dir.path("link-to-fifo"), "'" + dir.path("link-to-fifo") + "' is not a regular file"},
      {"/dev/null", "'/dev/null' is not a regular file"},
      {dir.path("folder"), "File access denied"},
      {dir.path("nowhere/x.bin"), "The specified file was not found"},
  };
  ::alarm(20);  // a blocking open ends the test run instead of hanging it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(errorOf([&] { OutputFile file(c.path); }), c.message);
  }
  ::alarm(0);
  EXPECT_TRUE(S_ISFIFO(statOf(dir.path("fifo")).st_mode));
  EXPECT_EQ(entries(dir.path("")), (std::vector<std::string>{"fifo", "folder", "link-to-fifo"}));
  EXPECT_TRUE(fs::is_empty(dir.path("folder")));
}

TEST(OutputFile, WithoutCommitTheEarlierTargetStaysAndNothingIsLeft) {
  TempDir dir;
  const std::string target = dir.write("old.bin", "earlier");
  try {
    OutputFile file(target);
    file.write("half of the new");
    throw std::runtime_error("the producer failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(readFile(target), "earlier");
  EXPECT_EQ(entries(dir.path("")), std::vector<std::string>{"old.bin"});
}

TEST(OutputFile, WritesToAnUnnamedFileOrAShortUnpredictableExclusiveName) {
  TempDir dir;
  const std::string target = dir.path(std::string(250, 'n') + ".reduced");  // 258 bytes: too long
  const std::string longest = dir.path(std::string(255, 'L'));
  {
    OutputFile unnamed(longest);
    unnamed.write("unnamed");
    EXPECT_TRUE(entries(dir.path("")).empty());
    unnamed.commit();
  }
  EXPECT_EQ(readFile(longest), "unnamed");

  OutputFile first(longest, OutputFile::Temporary::Named);
  OutputFile second(longest, OutputFile::Temporary::Named);
  std::vector<std::string> names = entries(dir.path(""));
  ASSERT_EQ(names.size(), 3u);
  const std::regex partial(R"(\.nelvo-[A-Za-z0-9]{6}\.partial)");
  EXPECT_TRUE(std::regex_match(names[0], partial)) << names[0];
  EXPECT_TRUE(std::regex_match(names[1], partial)) << names[1];
  first.write("first");
  first.commit();
  EXPECT_EQ(readFile(longest), "first");
  EXPECT_EQ(errorOf([&] { OutputFile tooLong(target); }), "I/O error 36");
}

// Signals that end a process by default, caught or not (SIGBUS belongs to the
// mapped scans' fault handler once a scan ran, so it is not sent here).
struct EndingSignal {
  int number;
  bool catchable;
};
const EndingSignal kEndingSignals[] = {
    {SIGINT, true},  {SIGTERM, true}, {SIGHUP, true},  {SIGXFSZ, true},   {SIGQUIT, true},
    {SIGABRT, true}, {SIGSEGV, true}, {SIGUSR1, true}, {SIGPIPE, true},   {SIGALRM, true},
    {SIGXCPU, true}, {SIGPROF, true}, {SIGUSR2, true}, {SIGVTALRM, true}, {SIGKILL, false},
};

// Under the address sanitizer SIGSEGV is the sanitizer's: whoever sends it, it
// reports a fault and exits, so the process never ends by that signal.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerTakesSegv = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerTakesSegv = true;
#else
constexpr bool kSanitizerTakesSegv = false;
#endif
#else
constexpr bool kSanitizerTakesSegv = false;
#endif

// Writes into target in a child, stops, and ends it with the signal; returns its wait status.
int killedWhileWriting(const std::string& target, OutputFile::Temporary temporary, int number) {
  ChildProcess child([&](ChildProcess& self) {
    OutputFile file(target, temporary);
    file.write("partial data");
    self.ready();
    ::pause();
    return 0;
  });
  if (!child.waitUntilReady()) return -1;
  child.signal(number);
  return child.wait();
}

// Reproduces a fault: a writer ended by KILL, QUIT, ABRT, SEGV, USR1, PIPE, ALRM
// or XCPU left its temporary file behind.
TEST(OutputFile, AWriterEndedByAnySignalLeavesNothing) {
  for (const auto temporary : {OutputFile::Temporary::Unnamed, OutputFile::Temporary::Named}) {
    for (const EndingSignal& ending : kEndingSignals) {
      if (kSanitizerTakesSegv && ending.number == SIGSEGV) continue;
      SCOPED_TRACE(::testing::Message()
                   << "signal " << ending.number
                   << (temporary == OutputFile::Temporary::Named ? ", named" : ", unnamed"));
      TempDir dir;
      const std::string target = dir.write("old.bin", "earlier");
      const int status = killedWhileWriting(target, temporary, ending.number);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending.number) << status;
      EXPECT_EQ(readFile(target), "earlier");
      std::vector<std::string> expected = {"old.bin"};
      if (temporary == OutputFile::Temporary::Named && !ending.catchable) {
        // What SIGKILL leaves of a named file, the next writer in the folder removes.
        EXPECT_EQ(entries(dir.path("")).size(), 2u);
        writeOutputFile(dir.path("next.bin"), "next");
        expected.push_back("next.bin");
      }
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(entries(dir.path("")), expected);
    }
  }
}

TEST(OutputFile, APartialFileOfALivingWriterIsNotTakenForStale) {
  TempDir dir;
  OutputFile living(dir.path("a.bin"), OutputFile::Temporary::Named);
  living.write("still writing");
  dir.write(".nelvo-abcdef.partial", "left by a killed writer");
  dir.write(".nelvo-other.partial", "not of our pattern");
  writeOutputFile(dir.path("b.bin"), "b");
  const std::vector<std::string> names = entries(dir.path(""));
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".nelvo-abcdef.partial"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".nelvo-other.partial"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "b.bin"), 1);
  living.commit();
  EXPECT_EQ(readFile(dir.path("a.bin")), "still writing");
}

TEST(TemporaryFileRegistry, RemovesOnlyWhatIsRegistered) {
  TempDir dir;
  dir.write("kept", "x");
  dir.write("registered", "x");
  dir.write("unregistered", "x");
  const int folder = ::open(dir.path("").c_str(), O_PATH | O_DIRECTORY);
  const int registered = registerTemporaryFile(folder, "registered");
  const int unregistered = registerTemporaryFile(folder, "unregistered");
  EXPECT_EQ(registerTemporaryFile(folder, std::string(100, 'x').c_str()), -1);
  unregisterTemporaryFile(unregistered);
  removeRegisteredTemporaryFiles();
  unregisterTemporaryFile(registered);
  ::close(folder);
  EXPECT_EQ(entries(dir.path("")), (std::vector<std::string>{"kept", "unregistered"}));
}

// An existing file that another user may read but not write; the folder is
// open to all, so only the file's own permission stops the replacement.
TEST(OutputFile, ATargetTheCallerMayNotWriteIsRefusedAndUntouched) {
  TempDir dir;
  ::chmod(dir.path("").c_str(), 0777);
  const std::string target = dir.write("private.bin", "not yours");
  ::chmod(target.c_str(), 0644);
  const auto status = testing::runAsUser(testing::kNobody, [&] {
    return errorOf([&] { writeOutputFile(target, "replaced"); }) == "File access denied" ? 0 : 1;
  });
  if (!status) GTEST_SKIP() << "cannot act as another user";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(readFile(target), "not yours");
  EXPECT_EQ(statOf(target).st_mode & 07777, 0644u);
  EXPECT_EQ(statOf(target).st_uid, 0u);
  EXPECT_EQ(entries(dir.path("")), std::vector<std::string>{"private.bin"});
}

// A folder the caller may not write, holding a file it may write: the file is
// written in place; a new file there is refused.
TEST(OutputFile, AWritableTargetInALockedFolderIsWrittenInPlace) {
  TempDir dir;
  ::chmod(dir.path("").c_str(), 0755);
  const std::string target = dir.write("open.bin", "earlier and longer");
  ::chmod(target.c_str(), 0666);
  const auto status = testing::runAsUser(testing::kNobody, [&] {
    {
      OutputFile unused(target);  // opened in place, never written: the file stays
    }
    if (readFile(target) != "earlier and longer") return 3;
    OutputFile file(target);
    if (!file.writesInPlace()) return 1;
    file.write("new");
    file.commit();
    return errorOf([&] { writeOutputFile(target + ".new", "x"); }) == "File access denied" ? 0 : 2;
  });
  if (!status) GTEST_SKIP() << "cannot act as another user";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(statOf(target).st_mode & 07777, 0666u);
  EXPECT_EQ(entries(dir.path("")), std::vector<std::string>{"open.bin"});
}

// Reproduces a fault: in a sticky folder, another user's writable file failed
// with "File access denied" only after the whole output was made.
TEST(OutputFile, AnotherUsersFileInAStickyFolderIsWrittenInPlaceDecidedAtOnce) {
  TempDir dir;
  ::chmod(dir.path("").c_str(), 01777);
  const std::string target = dir.write("shared.bin", "earlier");
  ::chmod(target.c_str(), 0666);
  const auto status = testing::runAsUser(testing::kNobody, [&] {
    OutputFile file(target);
    if (!file.writesInPlace()) return 1;
    file.write("replaced by another user");
    file.commit();
    OutputFile own(dir.path("own.bin"));
    return own.writesInPlace() ? 2 : 0;
  });
  if (!status) GTEST_SKIP() << "cannot act as another user";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(readFile(target), "replaced by another user");
  EXPECT_EQ(statOf(target).st_uid, 0u);
  EXPECT_EQ(entries(dir.path("")), std::vector<std::string>{"shared.bin"});
}

// Reproduces a fault: writing in place on a full disk truncated the old file
// and left it partly written.
TEST(OutputFile, WritingInPlaceOnAFullDiskLeavesTheOldFileAsItWas) {
  testing::TinyFileSystem disk(64 << 10);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system";
  std::filesystem::create_directory(disk.path("locked"));
  std::filesystem::create_directory(disk.path("tmp"));
  ::chmod(disk.path("tmp").c_str(), 01777);
  const std::string old(4096, 'o');
  const std::string target = disk.write("locked/chart.png", old);
  ::chmod(target.c_str(), 0666);
  const struct {
    const char* what;
    std::string stagingFolder;
    std::size_t newBytes;
    const char* error;  // none: written
  } cases[] = {
      {"the space for the new content is missing", "/tmp", 200 << 10, "Disk full"},
      {"the staged copy fills the disk", disk.path("tmp"), 200 << 10, "Disk full"},
      {"the new content fits", disk.path("tmp"), 8 << 10, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string content(c.newBytes, 'n');
    std::string error;
    const auto status = testing::runAsUser(testing::kNobody, [&] {
      ::setenv("TMPDIR", c.stagingFolder.c_str(), 1);
      const std::string result = errorOf([&] { writeOutputFile(target, content); });
      return result == (c.error ? c.error : "no error") ? 0 : 1;
    });
    if (!status) GTEST_SKIP() << "cannot act as another user";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(readFile(target), c.error ? old : content);
    EXPECT_EQ(entries(disk.path("locked")), std::vector<std::string>{"chart.png"});
    EXPECT_TRUE(std::filesystem::is_empty(disk.path("tmp")));
  }
}

TEST(TemporaryFileRegistry, AnEndingSignalWaitsUntilTheHeldBackWorkIsDone) {
  TempDir dir;
  ChildProcess child([&](ChildProcess& self) {
    const int folder = ::open(dir.path("").c_str(), O_PATH | O_DIRECTORY);
    dir.write("registered", "x");
    registerTemporaryFile(folder, "registered");
    {
      const EndingSignalsHeldBack heldBack;
      self.ready();
      ::sleep(2);  // cut short once the signal is noted, unless it came before
      dir.write("finished", "the work was not cut short");
    }
    return 0;  // not reached: the signal ends the process here
  });
  ASSERT_TRUE(child.waitUntilReady());
  child.signal(SIGTERM);
  const int status = child.wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(entries(dir.path("")), std::vector<std::string>{"finished"});
}

}  // namespace
}  // namespace nelvo
