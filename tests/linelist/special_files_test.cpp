// Inputs that are not regular files are refused at once, by every reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "linelist/converter.h"
#include "linelist/errors.h"
#include "linelist/line_list.h"
#include "linelist/line_scan.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::TempDir;

class NoPoints : public PointSink {
 public:
  void addPoint(int, double, double) override { ADD_FAILURE() << "a point from no file"; }
};

// Reproduces faults: a FIFO blocked for ever in open(), /dev/zero never ended,
// a pipe read as an empty line list, /proc/self/pagemap (a "regular file" of
// size 0) was read without end and /proc/kmsg blocked.
TEST(SpecialFiles, EveryReaderRefusesWhatIsNoRegularFileAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0644), 0);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const std::string pipePath = "/proc/self/fd/" + std::to_string(pipeEnds[0]);  // as /dev/stdin

  const std::function<void(const std::string&)> readers[] = {
      [](const std::string& path) {
        LineListRange range;
        readRange(path, range);
      },
      [](const std::string& path) {
        NoPoints sink;
        scanLines(path, ScanRequest{0.0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1.0},
                  sink);
      },
      [&dir](const std::string& path) { convertFullWidth(path, dir.path("out.reduced")); },
  };
  ::alarm(20);  // a blocking open ends the test run instead of hanging it
  for (const std::string& path :
       {dir.path("fifo"), std::string("/dev/zero"), pipePath, std::string("/proc/self/pagemap"),
        std::string("/proc/self/status"),
        std::string("/sys/kernel/mm/transparent_hugepage/enabled")}) {
    if (::access(path.c_str(), R_OK) != 0) continue;  // not on this system
    for (std::size_t reader = 0; reader < std::size(readers); ++reader) {
      SCOPED_TRACE(path + ", reader " + std::to_string(reader));
      try {
        readers[reader](path);
        ADD_FAILURE() << "no error";
      } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + path + "' is not a regular file");
      }
    }
  }
  ::alarm(0);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  EXPECT_FALSE(std::filesystem::exists(dir.path("out.reduced")));
}

}  // namespace
}  // namespace nelvo
