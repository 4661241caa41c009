// Runs of records read without a copy, from a file that may shrink while it is
// read: the reader never crashes and learns which records it read whole.
#include "linelist/record_blocks.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "linelist/bus_error_guard.h"
#include "linelist/record_file.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::TempDir;

constexpr std::int64_t kRecords = 1000;  // 46000 bytes, a dozen pages

std::string manyRecords() {
  std::string bytes;
  for (std::int64_t i = 0; i < kRecords; ++i) {
    bytes += testing::record({.wavenumber = std::to_string(1000 + i)});
  }
  return bytes;
}

// Every byte of run, as a scan reads them.
std::string bytesOf(const RecordRun& run) {
  std::string bytes;
  for (std::int64_t i = 0; i < run.records * 46; ++i) {
    bytes += *static_cast<const volatile char*>(run.text + i);
  }
  return bytes;
}

// Mapped, and read into a buffer as where the system does not map the file.
const RecordBlocks::Access kAccesses[] = {RecordBlocks::Access::Mapped, RecordBlocks::Access::Read};

TEST(RecordBlocks, HandsOutTheWholeRecordsOfTheFileAsItWasOpened) {
  for (const RecordBlocks::Access access : kAccesses) {
    TempDir dir;
    const std::string bytes = manyRecords();
    const std::string path = dir.write("a.reduced", bytes + "partial");
    const RecordFile file(path);
    const RecordBlocks blocks(file, kRecords, access);
    RunBuffer buffer;
    std::ofstream(path, std::ios::binary | std::ios::app) << manyRecords();

    const RecordRun first = blocks.read(0, 7, buffer);
    EXPECT_EQ(first.records, 7);
    EXPECT_EQ(bytesOf(first), bytes.substr(0, 7 * 46));
    EXPECT_EQ(blocks.intactRecords(first), 7);
    const RecordRun last = blocks.read(kRecords - 3, 3, buffer);
    EXPECT_EQ(last.records, 3);
    EXPECT_EQ(bytesOf(last), bytes.substr((kRecords - 3) * 46));
    // The padding before record 0 is readable.
    static_cast<void>(*static_cast<const volatile char*>(first.text - 16));
  }
}

TEST(RecordBlocks, GivesOnlyTheRecordsStillInAShrunkFile) {
  for (const RecordBlocks::Access access : kAccesses) {
    TempDir dir;
    const std::string path = dir.write("a.reduced", manyRecords());
    const RecordFile file(path);
    const RecordBlocks blocks(file, kRecords, access);
    RunBuffer buffer;
    std::filesystem::resize_file(path, 100 * 46 + 10);
    EXPECT_EQ(blocks.read(0, 300, buffer).records, 100);
    EXPECT_EQ(blocks.read(100, 300, buffer).records, 0);
    EXPECT_EQ(blocks.read(500, 300, buffer).records, 0);
  }
}

// Reproduces a crash: a mapped file truncated between the size check and the
// read raised SIGBUS.
TEST(RecordBlocks, FileTruncatedUnderARunReadsAsZerosPastTheIntactRecords) {
  TempDir dir;
  const std::string bytes = manyRecords();
  const std::string path = dir.write("a.reduced", bytes);
  const RecordFile file(path);
  const RecordBlocks blocks(file, kRecords);
  RunBuffer buffer;
  const RecordRun run = blocks.read(0, kRecords, buffer);
  ASSERT_EQ(run.records, kRecords);
  const auto page = static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
  std::filesystem::resize_file(path, 2 * page + 10);

  const BusErrorGuard guard(blocks.guarded());
  const std::string read = bytesOf(run);
  // The pages that still hold file bytes read as the file; the rest as zeros.
  EXPECT_EQ(read.substr(0, 2 * page + 10), bytes.substr(0, 2 * page + 10));
  EXPECT_EQ(read.substr(3 * page), std::string(read.size() - 3 * page, '\0'));
  EXPECT_EQ(blocks.intactRecords(run), (2 * page + 10) / 46);
  const RecordRun before = {run.text, 10};
  EXPECT_EQ(blocks.intactRecords(before), 10);
}

// Copies the readable part of length bytes at address into copy, without
// faulting and without touching the heap; returns how many bytes it copied.
std::size_t copyMemory(std::uintptr_t address, char* copy, std::size_t length) {
  const iovec local{copy, length};
  const iovec remote{reinterpret_cast<void*>(address), length};
  const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// Reproduces a fault: releasing the records before a block past the last one
// also released the memory that follows the mapping (in a scan, the block
// buffers and the heap), which then read as zeros.
TEST(RecordBlocks, ReleasingKeepsToTheMapping) {
  TempDir dir;
  const std::string bytes = manyRecords();
  const std::string path = dir.write("a.reduced", bytes);
  const RecordFile file(path);
  RecordBlocks blocks(file, kRecords);
  RunBuffer buffer;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto end = reinterpret_cast<std::uintptr_t>(blocks.read(kRecords - 1, 1, buffer).text) + 46;
  const std::uintptr_t after = (end + page - 1) & ~(page - 1);
  constexpr std::size_t kLength = 64 << 10;
  static char before[kLength];
  static char now[kLength];
  const std::size_t length = copyMemory(after, before, kLength);

  blocks.releaseBefore(kRecords + 1000);  // past the last record
  ASSERT_EQ(copyMemory(after, now, length), length);
  EXPECT_TRUE(std::equal(before, before + length, now));
  EXPECT_EQ(bytesOf(blocks.read(0, kRecords, buffer)), bytes);
}

// The file pages this process has mapped in, in bytes ("RssFile" of /proc/self/status).
std::int64_t residentFileBytes() {
  std::ifstream status("/proc/self/status");
  std::string field;
  while (status >> field) {
    std::int64_t kilobytes = 0;
    if (field == "RssFile:" && status >> kilobytes) return kilobytes * 1024;
  }
  return -1;
}

// Releasing gives the pages of the records read back: a scan's memory stays a
// few runs however long the file. Records are released in whole 2 MiB pieces,
// so all but the last piece of 16 MiB of records leave.
TEST(RecordBlocks, ReleasingGivesTheRecordsPagesBack) {
  TempDir dir;
  constexpr std::int64_t kMany = (std::int64_t{16} << 20) / 46;
  const std::string path = dir.write("a.reduced", std::string(kMany * 46, '7'));
  const RecordFile file(path);
  RecordBlocks blocks(file, kMany);
  RunBuffer buffer;
  const RecordRun run = blocks.read(0, kMany, buffer);
  const std::int64_t before = residentFileBytes();
  std::uint64_t sum = 0;
  for (std::int64_t i = 0; i < kMany * 46; i += 512) sum += *(run.text + i);
  EXPECT_EQ(sum, static_cast<std::uint64_t>('7') * ((kMany * 46 + 511) / 512));
  const std::int64_t read = residentFileBytes();
  ASSERT_GT(read - before, std::int64_t{12} << 20);

  blocks.releaseBefore(kMany);
  EXPECT_LT(residentFileBytes(), read - (std::int64_t{12} << 20));
}

// A bus error that no guard covers still ends the process, as it did before.
TEST(BusErrorGuardDeathTest, LeavesOtherBusErrorsFatal) {
  TempDir dir;
  const std::string path = dir.write("a.reduced", manyRecords());
  const RecordFile file(path);
  const RecordBlocks blocks(file, kRecords);
  GuardedRange elsewhere(nullptr, nullptr);
  const BusErrorGuard guard(elsewhere);
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  EXPECT_DEATH(
      {
        void* mapped = mmap(nullptr, 4 * page, PROT_READ, MAP_SHARED, file.descriptor(), 0);
        std::filesystem::resize_file(path, 10);
        static_cast<void>(*(static_cast<const volatile char*>(mapped) + 3 * page));
      },
      "");
}

}  // namespace
}  // namespace nelvo
