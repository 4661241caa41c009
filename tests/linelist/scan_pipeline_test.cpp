#include "linelist/scan_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "linelist/batch_line_factors.h"
#include "linelist/errors.h"
#include "linelist/number_text.h"
#include "linelist/scan_records.h"
#include "support/collecting_sink.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::CollectedPoint;
using testing::CollectingSink;
using testing::Line;
using testing::TempDir;

// What a scan delivered and how it ended.
struct Outcome {
  std::vector<CollectedPoint> points;
  std::int64_t count = -1;  // -1 when it failed
  std::string error;        // the error's kind and text
  int preparedRuns = 0;     // runs delivered with the text the sink prepared
};

std::string describe(const Error& error) {
  return std::string(error.kind()) + ": " + error.what();
}

// The scan's rules applied record by record with the general readers.
Outcome referenceScan(const std::string& bytes, const ScanRequest& request) {
  Outcome outcome;
  CollectingSink sink;
  std::int64_t count = 0;
  try {
    for (std::size_t at = 0; at + 46 <= bytes.size(); at += 46) {
      const std::string_view text(bytes.data() + at, 46);
      const double nu = readFloat(positions(text, 1, 12));
      if (nu > request.upper) break;
      if (nu < request.lower) continue;
      const int molecule = readInteger(trimmed(positions(text, 44, 46)));
      if (molecule < 1 || molecule > kMoleculeCount || !request.ticked[molecule - 1]) continue;
      const double value = request.quantity == ScanQuantity::Intensities
                               ? readFloat(trimmed(positions(text, 13, 23)))
                               : readFloat(positions(text, 30, 39));
      double y = value * request.scale;
      if (request.quantity == ScanQuantity::Intensities && request.temperature.scales()) {
        y *= request.temperature.factor(molecule, readFloat(positions(text, 30, 39)), nu);
      }
      sink.addPoint(molecule, nu, y);
      ++count;
    }
    outcome.count = count;
  } catch (const Error& error) {
    outcome.error = describe(error);
  }
  outcome.points = sink.points;
  return outcome;
}

// Prepares each run ahead (its points' bits), as a sink that writes rows does,
// and takes the points from those bytes when the run is delivered.
class PreparingSink : public CollectingSink {
 public:
  bool prepareRun(std::span<const ScanPoint> points, const char*,
                  PreparedRun& text) const override {
    char* out = text.room(points.size() * sizeof(CollectedPoint));
    for (const ScanPoint& point : points) {
      const CollectedPoint bits{point.molecule, point.x, point.y};
      std::memcpy(out, &bits, sizeof bits);
      out += sizeof bits;
    }
    text.setLength(points.size() * sizeof(CollectedPoint));
    return true;
  }
  void addPreparedRun(std::span<const ScanPoint> run, const char*, std::string_view text) override {
    ++prepared;
    if (text.size() != run.size() * sizeof(CollectedPoint)) text = {};
    for (std::size_t at = 0; at < text.size(); at += sizeof(CollectedPoint)) {
      CollectedPoint bits{};
      std::memcpy(&bits, text.data() + at, sizeof bits);
      points.push_back(bits);
    }
  }
  int prepared = 0;
};

// The outcome of a scan in blocks into a CollectingSink, or with prepare a
// PreparingSink.
Outcome blockScan(const std::string& path, const ScanRequest& request, std::int64_t blockRecords,
                  RecordBlocks::Access access = RecordBlocks::Access::Mapped,
                  bool prepare = false) {
  Outcome outcome;
  CollectingSink collecting;
  PreparingSink preparing;
  CollectingSink& sink = prepare ? preparing : collecting;
  try {
    outcome.count = scanLinesInBlocks(path, request, sink, blockRecords, access);
  } catch (const Error& error) {
    outcome.error = describe(error);
  }
  outcome.preparedRuns = preparing.prepared;
  outcome.points = sink.points;
  return outcome;
}

// Lines in ascending order with random values in the generator's shapes, a few
// molecule numbers outside 1..3 and a few lines in unusual shapes.
std::vector<Line> randomLines(std::mt19937_64& random, int count) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<Line> lines;
  double wavenumber = 990.0;
  for (int i = 0; i < count; ++i) {
    wavenumber += pick(0, 3) == 0 ? 0.0 : pick(1, 40000) * 1e-6;
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", wavenumber);
    Line line;
    line.wavenumber = text;
    std::snprintf(text, sizeof text, "0.%04dE-%02d", pick(1000, 9999), pick(18, 29));
    line.intensity = text;
    std::snprintf(text, sizeof text, "%.4f", pick(0, 99999999) * 1e-4);
    line.energy = text;
    const int molecule = pick(0, 30);
    line.molecule =
        molecule < 28 ? std::to_string(molecule % 3 + 1) : std::string(1, "049"[molecule - 28]);
    switch (pick(0, 40)) {
      case 0:
        line.intensity = "-1.5e-3";
        break;
      case 1:
        line.energy = "  12";
        break;
      case 2:
        std::snprintf(text, sizeof text, "%.3f   ", wavenumber);  // trailing spaces
        line.wavenumber = text;
        break;
      default:
        break;
    }
    lines.push_back(line);
  }
  return lines;
}

struct Fault {
  const char* name;
  Line line;
};

// Every block size, with the file mapped or read, gives the outcome of a scan
// record by record: the same points in the same order, the same count, or the
// same error after the same points.
TEST(ScanLinesInBlocks, GivesTheOutcomeOfARecordByRecordScan) {
  std::mt19937_64 random(46);
  TempDir dir;
  const std::vector<Line> lines = randomLines(random, 300);
  const Fault faults[] = {
      {"none", {}},
      {"bad wavenumber", {.wavenumber = "1O.5"}},
      {"bad molecule", {.wavenumber = "", .molecule = "x"}},
      {"bad intensity", {.wavenumber = "", .intensity = "0.1234D-19"}},
      {"bad energy", {.wavenumber = "", .energy = "1,5"}},
  };
  const double lastWavenumber = readFloat(lines.back().wavenumber);
  const std::int64_t blockSizes[] = {1, 2, 3, 7, 64, 1000};

  for (const Fault& fault : faults) {
    for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64},
                                 std::size_t{150}, std::size_t{299}}) {
      std::vector<Line> faulty = lines;
      if (std::string(fault.name) != "none") {
        Line line = fault.line;
        if (line.wavenumber.empty()) line.wavenumber = faulty[at].wavenumber;
        faulty[at] = line;
      }
      const std::string bytes = testing::records(faulty) + "partial";
      const std::string path = dir.write("lines.reduced", bytes);
      const double at150 = readFloat(lines[150].wavenumber);
      const ScanRequest requests[] = {
          {0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1e25},
          {0, 1e9, ScanQuantity::Energies, {true, false, true}, 1.0},
          {at150, lastWavenumber, ScanQuantity::Intensities, {false, true, true}, 1.0},
          {0, at150, ScanQuantity::Energies, {true, true, true}, 1.0},  // stops after line 150
          {at150, at150 - 1, ScanQuantity::Intensities, {true, true, true}, 1.0},
          // Intensities at another temperature read each taken line's energy too.
          {0,
           1e9,
           ScanQuantity::Intensities,
           {true, true, true},
           1e25,
           temperatureScaling(1500, {true, true, true})},
          {at150,
           lastWavenumber,
           ScanQuantity::Intensities,
           {false, true, true},
           1.0,
           temperatureScaling(220, {false, true, true})},
          {0,
           1e9,
           ScanQuantity::Energies,
           {true, true, true},
           1.0,
           temperatureScaling(1500, {true, true, true})},
      };
      for (const ScanRequest& request : requests) {
        const Outcome expected = referenceScan(bytes, request);
        for (const std::int64_t blockRecords : blockSizes) {
          for (const auto access : {RecordBlocks::Access::Mapped, RecordBlocks::Access::Read}) {
            for (const bool prepare : {false, true}) {
              SCOPED_TRACE(std::string(fault.name) + " at " + std::to_string(at) + ", range " +
                           std::to_string(request.lower) + ".." + std::to_string(request.upper) +
                           ", blocks of " + std::to_string(blockRecords) +
                           (access == RecordBlocks::Access::Read ? ", read" : ", mapped") +
                           (prepare ? ", runs prepared" : ""));
              const Outcome actual = blockScan(path, request, blockRecords, access, prepare);
              ASSERT_EQ(actual.error, expected.error);
              ASSERT_EQ(actual.count, expected.count);
              ASSERT_EQ(actual.points, expected.points);
              if (prepare && !actual.points.empty()) {
                ASSERT_GT(actual.preparedRuns, 0);
              }
            }
          }
        }
      }
    }
  }
}

using ScanBuild = void (*)(const char*, std::int64_t, const ScanRequest&, ScanRun&);

// The builds of scanRecords this processor runs: the portable one, the paired
// one, and where the paired one takes 512-bit instructions, the paired one
// with 256-bit ones alone (as on processors without them).
std::vector<std::pair<const char*, ScanBuild>> scanBuilds() {
  std::vector<std::pair<const char*, ScanBuild>> builds = {
      {"portable", detail::scanRecordsPortable}};
  if (detail::pairedFieldReadersAvailable()) {
    builds.emplace_back("paired", detail::scanRecordsPaired);
  }
  if (detail::wideLineFactorsAvailable()) {
    builds.emplace_back("paired, 256-bit", [](const char* text, std::int64_t count,
                                              const ScanRequest& request, ScanRun& run) {
      detail::chooseWideBuilds(false);
      detail::scanRecordsPaired(text, count, request, run);
      detail::chooseWideBuilds(true);
    });
  }
  return builds;
}

// The records in bytes scanned as one run by a build of scanRecords.
Outcome runScan(ScanBuild build, const std::string& bytes, const ScanRequest& request) {
  const std::string memory = std::string(kRunPadding, ' ') + bytes;
  const auto count = static_cast<std::int64_t>(bytes.size() / 46);
  ScanRun run(std::max<std::int64_t>(count, 1));
  build(memory.data() + kRunPadding, count, request, run);
  Outcome outcome;
  CollectingSink sink;
  for (std::int64_t i = 0; i < run.size; ++i) {
    sink.addPoint(run.points[i].molecule, run.points[i].x, run.points[i].y);
  }
  outcome.points = sink.points;
  if (run.end != RunEnd::Failed) {
    outcome.count = run.size;
  } else {
    try {
      std::rethrow_exception(run.error);
    } catch (const Error& error) {
      outcome.error = describe(error);
    }
  }
  return outcome;
}

// Lines whose fields take shapes at the edges of the fast readers, changing
// from line to line: long significands, lower-case and signed exponents, three
// exponent digits, no point, a lone point, an exponent without digits, a few
// that do not convert. Each line keeps the shapes of the line before with
// probability keepShapes, so that long runs of one layout occur too.
std::vector<Line> oddLines(std::mt19937_64& random, int count, double keepShapes = 0.0) {
  const auto pick = [&](std::size_t size) {
    return static_cast<std::size_t>(
        std::uniform_int_distribution<int>(0, static_cast<int>(size) - 1)(random));
  };
  const char* const wavenumberTails[] = {"", "0", "000000", "5", "   ", "."};
  const char* const intensities[] = {"0.1234E-19", "123456789E1", "12345678E-9", "1.5e+3",
                                     "5E-100",     ".5E-5",       "5.E5",        "1.5E",
                                     "0E0",        "  1e2  ",     "9.99999E-29", "1E-999"};
  const char* const energies[] = {"1234.5678", "12345.",   ".5",  "7",         "  0.0001",
                                  ".",         "99999999", "1e3", "123456789", "0"};
  // Rare, so that most scans run to the end of the range.
  const char* const faults[] = {"1E999", "1.5E-3-", "1,5E-3", "0.1234D-19", "1 2", "--1"};
  std::bernoulli_distribution keep(keepShapes);
  std::vector<Line> lines;
  const char* tail = "";
  for (int i = 0; i < count; ++i) {
    if (!lines.empty() && keep(random)) {
      Line line = lines.back();
      line.wavenumber = std::to_string(1000 + i) + tail;
      lines.push_back(line);
      continue;
    }
    Line line;
    tail = wavenumberTails[pick(std::size(wavenumberTails))];
    line.wavenumber = std::to_string(1000 + i) + tail;
    line.intensity = intensities[pick(std::size(intensities))];
    line.energy = energies[pick(std::size(energies))];
    if (pick(150) == 0) line.intensity = faults[pick(std::size(faults))];
    if (pick(150) == 0) line.energy = faults[pick(std::size(faults))];
    line.molecule = std::to_string(pick(3) + 1);
    lines.push_back(line);
  }
  return lines;
}

// Both builds of scanRecords (one field at a time, and wavenumber and value
// together where the processor has 256-bit instructions) give the outcome of
// the general readers on fields of every shape, also with the intensities
// scaled to a temperature: the factors of four lines at a time are bit for bit
// those of one line at a time.
TEST(ScanRecords, EveryBuildGivesTheOutcomeOfTheGeneralReaders) {
  const std::vector<std::pair<const char*, ScanBuild>> builds = scanBuilds();
  std::mt19937_64 random(2024);
  for (int round = 0; round < 300; ++round) {
    // Shapes changing from line to line, then long runs of one shape.
    const bool runs = round % 3 == 2;
    const std::string bytes =
        testing::records(runs ? oddLines(random, 400, 0.97) : oddLines(random, 40));
    for (const double kelvin : {296.0, 1500.0, 20.0}) {
      const ScanQuantity quantity =
          kelvin == 20.0 ? ScanQuantity::Energies : ScanQuantity::Intensities;
      const ScanRequest request{1005,     runs ? 1380.0 : 1030.0,
                                quantity, {true, false, true},
                                1e25,     temperatureScaling(kelvin, {true, false, true})};
      const Outcome expected = referenceScan(bytes, request);
      for (const auto& [name, build] : builds) {
        SCOPED_TRACE(std::string(name) + ", round " + std::to_string(round));
        const Outcome actual = runScan(build, bytes, request);
        ASSERT_EQ(actual.error, expected.error);
        ASSERT_EQ(actual.count, expected.count);
        ASSERT_EQ(actual.points, expected.points);
      }
    }
  }
}

// The switch the tests use to run every scan a second time with the portable
// build: its values, and this run's choice following this run's environment.
TEST(ScanRecords, TheEnvironmentCanForceThePortableBuild) {
  const struct {
    const char* setting;
    bool forced;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"portable", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(detail::portableScanForced(c.setting), c.forced) << (c.setting ? c.setting : "unset");
  }
  const bool forced = detail::portableScanForced(std::getenv(kForcePortableScanVariable));
  EXPECT_EQ(pairedScanChosen(), detail::pairedFieldReadersAvailable() && !forced);
}

// Intensities of one to seven significant digits and exponents of one to three
// digits, in runs of one shape as a catalogue has them (so that they are
// converted a batch at a time): the paired build gives every value bit for bit
// as the portable one, whose conversions are exact.
TEST(ScanRecords, PairedBuildConvertsIntensitiesAsThePortableOne) {
  if (!detail::pairedFieldReadersAvailable()) GTEST_SKIP() << "no paired build here";
  // 'D' a random digit, 'N' a random non-zero one; 11 characters at most.
  const char* const shapes[] = {"N.DDDDDE-DD", "0.NDDDE-DD", "NDDDDDDE-D", "NDDDDDDE+DD",
                                "N.DDDE-1DD",  "N.DDDE-2DD", "NDE-DD",     ".NDDDDDE-DD"};
  std::mt19937_64 random(2026);
  std::vector<Line> lines;
  for (int run = 0; run < 2000; ++run) {
    const std::string shape = shapes[random() % std::size(shapes)];
    const int length = 50 + static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) {
      Line line;
      line.intensity = shape;
      for (char& c : line.intensity) {
        if (c == 'D') c = static_cast<char>('0' + random() % 10);
        if (c == 'N') c = static_cast<char>('1' + random() % 9);
      }
      lines.push_back(line);
    }
  }
  const std::string bytes = testing::records(lines);
  const ScanRequest request{0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1.0};
  const Outcome paired = runScan(detail::scanRecordsPaired, bytes, request);
  const Outcome portable = runScan(detail::scanRecordsPortable, bytes, request);
  ASSERT_EQ(paired.error, "");
  ASSERT_EQ(paired.count, static_cast<std::int64_t>(lines.size()));
  ASSERT_EQ(paired.points.size(), portable.points.size());
  for (std::size_t i = 0; i < paired.points.size(); ++i) {
    ASSERT_EQ(paired.points[i], portable.points[i]) << lines[i].intensity;
  }
}

// Energies of a real list's shape, right-aligned with their digits before the
// point varying from line to line ("   7.5000", "1234.5678"), now and then one
// in another layout, and fields that do not convert in the lines of a molecule
// not taken: at a temperature both builds scale every line as the general
// readers and the one-line factor do, the paired one converting a batch's
// energies at once, and no field of a line not taken stops the scan.
TEST(ScanRecords, EveryBuildScalesLinesOfVaryingEnergies) {
  const std::vector<std::pair<const char*, ScanBuild>> builds = scanBuilds();
  const char* const others[] = {"12.5", "7", "1e3", "0.0000", ".5"};
  const char* const faults[] = {"   ", "1 2.5000", "12.5.0", "x"};
  std::mt19937_64 random(1500);
  std::vector<Line> lines;
  for (int i = 0; i < 3000; ++i) {
    Line line;
    line.wavenumber = std::to_string(500 + i) + ".25";
    line.molecule = std::to_string(1 + random() % 3);
    line.energy = std::to_string(random() % 100000 / std::pow(10, random() % 5));
    line.energy = line.energy.substr(0, line.energy.find('.') + 5);
    if (random() % 50 == 0) line.energy = others[random() % std::size(others)];
    if (line.molecule == "2" && random() % 20 == 0)
      line.energy = faults[random() % std::size(faults)];
    lines.push_back(line);
  }
  const std::string bytes = testing::records(lines);
  for (const double kelvin : {1500.0, 220.0}) {
    for (const double lower : {0.0, 1700.0}) {
      const ScanRequest request{lower,
                                3200.0,
                                ScanQuantity::Intensities,
                                {true, false, true},
                                1e25,
                                temperatureScaling(kelvin, {true, false, true})};
      const Outcome expected = referenceScan(bytes, request);
      for (const auto& [name, build] : builds) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(kelvin) + " K from " +
                     std::to_string(lower));
        const Outcome actual = runScan(build, bytes, request);
        ASSERT_EQ(actual.error, "");
        ASSERT_EQ(actual.count, expected.count);
        ASSERT_EQ(actual.points, expected.points);
      }
    }
  }
}

// Lines whose factor the paired build cannot work out four at a time (a
// wavenumber near 0, where exp(x) - 1 takes its series or the emission ratio
// its limit, or so high, or an energy so high, that an exponential leaves its
// range) among lines it can: every build scales each line as the one-line
// factor does, at temperatures below and above 296 K.
TEST(ScanRecords, EveryBuildScalesLinesAtTheEdgesOfTheFactorsRange) {
  const std::vector<std::pair<const char*, ScanBuild>> builds = scanBuilds();
  const char* const wavenumbers[] = {"0.000000",     "0.000001",    "0.500000",     "2.080000",
                                     "9.990000",     "36.000000",   "1042.500000",  "7700.000000",
                                     "39000.000000", "98000.00000", "150000.00000", "999999.99999"};
  const char* const energies[] = {"0.0000",    "7.5000",    "1234.5678", "10600.000",
                                  "45000.000", "155000.00", "999999.99"};
  std::vector<Line> lines;
  for (const char* const wavenumber : wavenumbers) {
    for (const char* const energy : energies) {
      Line line;
      line.wavenumber = wavenumber;
      line.molecule = "1";
      line.energy = energy;
      lines.push_back(line);
    }
  }
  const std::string bytes = testing::records(lines);
  for (const double kelvin : {20.0, 220.0, 1500.0, 5000.0}) {
    const ScanRequest request{0.0,
                              1e9,
                              ScanQuantity::Intensities,
                              {true, false, false},
                              1e25,
                              temperatureScaling(kelvin, {true, false, false})};
    const Outcome expected = referenceScan(bytes, request);
    ASSERT_EQ(expected.count, static_cast<std::int64_t>(lines.size()));
    for (const auto& [name, build] : builds) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(kelvin) + " K");
      const Outcome actual = runScan(build, bytes, request);
      ASSERT_EQ(actual.error, "");
      ASSERT_EQ(actual.points, expected.points);
    }
  }
}

// Each point comes with its own record, still readable when it is delivered,
// also when the file is read rather than mapped and the helper thread has read
// further blocks meanwhile.
TEST(ScanLinesInBlocks, DeliversEachPointWithItsRecord) {
  class RecordSink : public PointSink {
   public:
    void addPoint(int, double, double) override { ADD_FAILURE() << "a point without a run"; }
    void addRun(std::span<const ScanPoint> points, const char* run) override {
      // The first run waits, so that the helper reads the blocks after it.
      if (records.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      for (const ScanPoint& point : points) records.emplace_back(run + point.record * 46, 46);
    }
    std::vector<std::string> records;
  };
  std::mt19937_64 random(7);
  TempDir dir;
  std::vector<Line> lines = randomLines(random, 3000);
  for (Line& line : lines) line.molecule = "1";
  const std::string bytes = testing::records(lines);
  const std::string path = dir.write("lines.reduced", bytes);
  const ScanRequest request{0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1.0};
  for (const auto access : {RecordBlocks::Access::Mapped, RecordBlocks::Access::Read}) {
    for (const std::int64_t blockRecords : {7, 1000}) {
      SCOPED_TRACE("blocks of " + std::to_string(blockRecords) +
                   (access == RecordBlocks::Access::Read ? ", read" : ", mapped"));
      RecordSink sink;
      scanLinesInBlocks(path, request, sink, blockRecords, access);
      ASSERT_EQ(sink.records.size(), lines.size());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(sink.records[i], bytes.substr(i * 46, 46)) << "line " << i;
      }
    }
  }
}

TEST(ScanLinesInBlocks, ReadsEmptyAndTinyFiles) {
  TempDir dir;
  const ScanRequest request{0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1.0};
  for (const std::string& bytes : {std::string(), std::string("short"), testing::record({})}) {
    for (const std::int64_t blockRecords : {1, 1000}) {
      const Outcome actual = blockScan(dir.write("tiny.reduced", bytes), request, blockRecords);
      EXPECT_EQ(actual.error, "");
      EXPECT_EQ(actual.count, static_cast<std::int64_t>(bytes.size() / 46));
    }
  }
}

// The sink's own error ends the scan with the points before it delivered, and
// the helper thread is stopped.
TEST(ScanLinesInBlocks, PassesOnTheSinksError) {
  class FailingSink : public PointSink {
   public:
    void addPoint(int, double, double) override {
      if (++points == 1000) throw std::runtime_error("sink full");
    }
    int points = 0;
  };
  std::mt19937_64 random(7);
  TempDir dir;
  const std::string path = dir.write("lines.reduced", testing::records(randomLines(random, 5000)));
  for (const std::int64_t blockRecords : {1, 16, 333}) {
    FailingSink sink;
    try {
      scanLinesInBlocks(path, {0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1.0}, sink,
                        blockRecords);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "sink full");
    }
    EXPECT_EQ(sink.points, 1000);
  }
}

}  // namespace
}  // namespace nelvo

namespace nelvo {
namespace {

// A file truncated while it is scanned, with blocks scanned ahead on the helper
// thread: whatever block the truncation meets, the points delivered are the
// first points of the whole file, unaltered (blocks read before the truncation
// may go past the new end), and the scan ends with the short-read error.
TEST(ScanLinesInBlocks, FileTruncatedMidScanDeliversOnlyTrueLinesThenTheShortReadError) {
  class TruncatingSink : public CollectingSink {
   public:
    TruncatingSink(std::string path, std::uintmax_t size) : path_(std::move(path)), size_(size) {}
    void addPoint(int molecule, double x, double y) override {
      if (points.size() == 10) std::filesystem::resize_file(path_, size_);
      CollectingSink::addPoint(molecule, x, y);
    }

   private:
    std::string path_;
    std::uintmax_t size_;
  };
  std::mt19937_64 random(11);
  TempDir dir;
  std::vector<Line> lines = randomLines(random, 20000);
  for (Line& line : lines) line.molecule = "1";
  const std::string bytes = testing::records(lines);
  const ScanRequest request{0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1.0};
  const std::vector<CollectedPoint> all = referenceScan(bytes, request).points;
  for (const std::int64_t blockRecords : {7, 100, 1000}) {
    for (const std::uintmax_t size : {std::uintmax_t{3000 * 46 + 20}, std::uintmax_t{9000 * 46}}) {
      SCOPED_TRACE("blocks of " + std::to_string(blockRecords) + ", cut at " +
                   std::to_string(size));
      const std::string path = dir.write("lines.reduced", bytes);
      TruncatingSink sink(path, size);
      try {
        scanLinesInBlocks(path, request, sink, blockRecords);
        ADD_FAILURE() << "the truncation went unnoticed";
      } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Read beyond end of file");
      }
      ASSERT_LT(sink.points.size(), all.size());
      ASSERT_GE(sink.points.size(), 10u);
      EXPECT_TRUE(std::equal(sink.points.begin(), sink.points.end(), all.begin()));
    }
  }
}

// Reproduces a crash: a sink that reads a run's records (as `nelvo lines`
// does for its rows) after the file was truncated under them met a bus error
// outside any guard. The records past the new end now read as zeros. (Fifty
// blocks: far more than the helper may scan ahead of the first delivery, so
// that blocks are left to read after the truncation however the threads run.)
TEST(ScanLinesInBlocks, RecordsTruncatedBeforeDeliveryReadAsZeros) {
  class ReadingSink : public PointSink {
   public:
    explicit ReadingSink(std::string path) : path_(std::move(path)) {}
    void addPoint(int, double, double) override {}
    void addRun(std::span<const ScanPoint> points, const char* records) override {
      if (points.empty()) return;
      std::filesystem::resize_file(path_, 0);
      for (const ScanPoint& point : points) {
        const char* const record = records + point.record * 46;
        for (int i = 0; i < 46; ++i) sum += *static_cast<const volatile char*>(record + i);
      }
    }
    long sum = 0;

   private:
    std::string path_;
  };
  std::mt19937_64 random(5);
  TempDir dir;
  const std::string path = dir.write("lines.reduced", testing::records(randomLines(random, 5000)));
  const ScanRequest request{0, 1e9, ScanQuantity::Intensities, {true, true, true}, 1.0};
  ReadingSink sink(path);
  EXPECT_THROW(scanLinesInBlocks(path, request, sink, 100), FileError);
  EXPECT_EQ(sink.sum, 0);
}

}  // namespace
}  // namespace nelvo
