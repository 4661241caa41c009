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

TEST(OutputFile, WritesToAShortUnpredictableExclusiveNameInTheTargetsFolder) {
  TempDir dir;
  const std::string target = dir.path(std::string(250, 'n') + ".reduced");  // 258 bytes: too long
  const std::string longest = dir.path(std::string(255, 'L'));
  OutputFile first(longest);
  OutputFile second(longest);
  const std::vector<std::string> names = entries(dir.path(""));
  ASSERT_EQ(names.size(), 2u);
  const std::regex partial(R"(\.nelvo-[A-Za-z0-9]{6}\.partial)");
  EXPECT_TRUE(std::regex_match(names[0], partial)) << names[0];
  EXPECT_TRUE(std::regex_match(names[1], partial)) << names[1];
  first.write("first");
  first.commit();
  EXPECT_EQ(readFile(longest), "first");
  EXPECT_EQ(errorOf([&] { OutputFile tooLong(target); }), "I/O error 36");
}

// Reproduces a fault: an interrupted or killed writer left its temporary file behind.
TEST(OutputFile, EndingSignalsRemoveTheTemporaryFile) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
    SCOPED_TRACE(number);
    TempDir dir;
    const std::string target = dir.write("old.bin", "earlier");
    ChildProcess child([&](ChildProcess& self) {
      OutputFile file(target);
      file.write("partial data");
      self.ready();
      ::pause();
      return 0;
    });
    ASSERT_TRUE(child.waitUntilReady());
    EXPECT_EQ(entries(dir.path("")).size(), 2u);
    child.signal(number);
    const int status = child.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(entries(dir.path("")), std::vector<std::string>{"old.bin"});
  }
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

}  // namespace
}  // namespace nelvo
