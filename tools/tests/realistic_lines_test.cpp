// The realistic model: determinism, reading back through the core, band shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "band_lines.h"
#include "generated_text.h"
#include "linelist/converter.h"
#include "linelist/line_list.h"
#include "linelist/line_scan.h"
#include "linelist/number_text.h"
#include "support/collecting_sink.h"
#include "support/temp_dir.h"
#include "synthetic_lines.h"

namespace nelvo::generator {
namespace {

// Realistic-model options over the default range of 500..5000 cm-1, with seed 1 unless another is
// given.
GeneratorOptions realistic(LineForm form, std::int64_t lines, std::uint64_t seed = 1) {
  GeneratorOptions options;
  options.model = LineModel::Realistic;
  options.form = form;
  options.lines = lines;
  options.seed = seed;
  return options;
}

// The count of every line the model holds in the default range, which is the most validate accepts
// for these options.
std::int64_t allLines() {
  return bandLineCount(500.0, 5000.0);
}

using nelvo::testing::CollectedPoint;
using nelvo::testing::CollectingSink;
using nelvo::testing::readFile;
using nelvo::testing::TempDir;

class RealisticFiles : public ::testing::Test {
 protected:
  TempDir folder;
};

// Scans the file and collects every point; the count scanLines returns must equal the number of
// points the sink received.
std::vector<CollectedPoint> scanAll(const std::string& path, ScanQuantity quantity) {
  CollectingSink sink;
  // 0..1e6 cm-1 covers every wavenumber the 12-character field can hold (at most 99999.999999), so
  // no line is left out.
  const ScanRequest request{0.0, 1e6, quantity, {true, true, true}, 1.0};
  const std::int64_t count = scanLines(path, request, sink);
  EXPECT_EQ(count, static_cast<std::int64_t>(sink.points.size()));
  return sink.points;
}

TEST(RealisticLines, SameSeedGivesTheSameLinesInEveryForm) {
  for (const LineForm form : {LineForm::Reduced, LineForm::Full, LineForm::Catalogue}) {
    // The same seed must give identical bytes, and the next seed different ones, in each form.
    EXPECT_EQ(generate(realistic(form, 3000, 8)), generate(realistic(form, 3000, 8)));
    EXPECT_NE(generate(realistic(form, 3000, 8)), generate(realistic(form, 3000, 9)));
  }
}

TEST_F(RealisticFiles, EveryLineOfTheModelReadsBackThroughTheCore) {
  const std::int64_t count = allLines();
  // The model must hold well over 10000 lines in the default range.
  ASSERT_GT(count, 10000);
  const std::string reduced =
      folder.write("all.reduced", generate(realistic(LineForm::Reduced, count)));

  LineListRange range;
  readRange(reduced, range);
  EXPECT_EQ(range.countLines, count);

  const std::vector<CollectedPoint> intensities = scanAll(reduced, ScanQuantity::Intensities);
  const std::vector<CollectedPoint> energies = scanAll(reduced, ScanQuantity::Energies);
  ASSERT_EQ(static_cast<std::int64_t>(intensities.size()), count);
  ASSERT_EQ(static_cast<std::int64_t>(energies.size()), count);
  // Because lines come in ascending order, the first and last scanned wavenumbers must be the
  // range's bounds.
  EXPECT_EQ(intensities.front().x, range.nu1);
  EXPECT_EQ(intensities.back().x, range.nu2);
  double weakest = 1.0, strongest = 0.0;
  for (std::size_t i = 0; i < intensities.size(); ++i) {
    if (i > 0) {
      ASSERT_LE(intensities[i - 1].x, intensities[i].x) << "line " << i;
    }
    // Intensities lie within [1e-30, 1e-18), the span a mantissa of 1000..9999 and an exponent of
    // 18..29 give.
    ASSERT_GE(intensities[i].y, 1e-30) << "line " << i;
    ASSERT_LT(intensities[i].y, 1e-18) << "line " << i;
    ASSERT_GE(energies[i].y, 0.0) << "line " << i;
    ASSERT_LT(energies[i].y, 10000.0) << "line " << i;
    weakest = std::min(weakest, intensities[i].y);
    strongest = std::max(strongest, intensities[i].y);
  }
  // The span reaches both ends of 1e-30 .. 1e-18.
  EXPECT_LT(weakest, 2e-30);
  EXPECT_GT(strongest, 3e-19);

  const std::string full = folder.write("all.par", generate(realistic(LineForm::Full, count)));
  // Converting the full-width form must give the reduced file byte for byte.
  EXPECT_EQ(convertFullWidth(full, full + ".reduced").converted, count);
  EXPECT_TRUE(readFile(full + ".reduced") == readFile(reduced));
}

// One line of the catalogue form, read through the core's number rules.
struct CatalogueLine {
  // The fields the band tests use, taken from one catalogue line.
  int molecule, isotopologue;
  double wavenumber, intensity, energy;
  int upperJ, lowerJ;
  std::string_view upperVibration, lowerVibration;
};

// Splits catalogue text into 161-byte lines, 160 columns and the default LF. The isotopologue is
// the single digit in column 3. The vibrational quanta stay as text in columns 68-82 and 83-97,
// for comparison with patterns.
std::vector<CatalogueLine> readCatalogue(std::string_view text) {
  std::vector<CatalogueLine> lines;
  for (const std::string_view line : linesOf(text, 161)) {
    lines.push_back({readInteger(trimmed(positions(line, 1, 2))), line[2] - '0',
                     readFloat(positions(line, 4, 15)), readFloat(trimmed(positions(line, 16, 25))),
                     readFloat(positions(line, 46, 55)),
                     readInteger(trimmed(positions(line, 98, 100))),
                     readInteger(trimmed(positions(line, 113, 115))), positions(line, 68, 82),
                     positions(line, 83, 97)});
  }
  return lines;
}

TEST(RealisticLines, BandsHavePAndRBranchesWithBoltzmannIntensities) {
  struct Case {
    const char* name;
    int molecule;
    std::string_view upperVibration;
    double centre;
    double b;   // ground-state rotational constant
    int jStep;  // 2 where only even J exist
  };
  // Both are CO2 bands with B = 0.39022 cm-1 and only even J, so successive lines of a branch step
  // J by 2.
  const Case cases[] = {
      {"CO2 asymmetric stretch", 2, "          0 0 1", 2349.143, 0.39022, 2},
      {"CO2 bending", 2, "          0 1 0", 667.380, 0.39022, 2},
  };
  const std::string text = generate(realistic(LineForm::Catalogue, allLines()));
  const std::vector<CatalogueLine> lines = readCatalogue(text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CatalogueLine> p, r;
    for (const CatalogueLine& line : lines) {
      // Keeps only main-isotopologue lines from the vibrational ground state to the case's upper
      // state.
      if (line.molecule != c.molecule || line.isotopologue != 1 ||
          line.upperVibration != c.upperVibration || line.lowerVibration != "          0 0 0")
        continue;
      // Ground-state energies: B J(J+1) of the lower level.
      ASSERT_NEAR(line.energy, c.b * line.lowerJ * (line.lowerJ + 1), 1e-4);
      // Upper J above lower J is the R branch and below it the P branch; lines with equal J fall
      // in neither.
      if (line.upperJ > line.lowerJ) r.push_back(line);
      if (line.upperJ < line.lowerJ) p.push_back(line);
    }
    // Each branch must have more than 20 lines for the checks below to mean anything.
    ASSERT_GT(p.size(), 20u);
    ASSERT_GT(r.size(), 20u);
    // P-branch lines lie below the band centre, R-branch lines above it.
    for (const CatalogueLine& line : p) ASSERT_LT(line.wavenumber, c.centre);
    for (const CatalogueLine& line : r) ASSERT_GT(line.wavenumber, c.centre);
    // The R branch in order of J, its first lines about 2B per unit of J apart.
    std::sort(r.begin(), r.end(), [](auto& a, auto& b) { return a.lowerJ < b.lowerJ; });
    // In the first six R lines J steps by jStep and wavenumbers by about 2B times jStep: 2 *
    // 0.39022 * 2 = 1.561 cm-1, within 15 %.
    for (std::size_t i = 1; i < 6; ++i) {
      ASSERT_EQ(r[i].lowerJ - r[i - 1].lowerJ, c.jStep);
      const double spacing = 2 * c.b * c.jStep;
      ASSERT_NEAR(r[i].wavenumber - r[i - 1].wavenumber, spacing, 0.15 * spacing);
    }
    // (2J+1) exp(-BJ(J+1)hc/kT) peaks near J = 16 at 296 K for B = 0.39.
    const auto strongest = std::max_element(
        r.begin(), r.end(), [](auto& a, auto& b) { return a.intensity < b.intensity; });
    // The strongest R line must fall within J 10..24, around the expected peak near 16.
    EXPECT_GE(strongest->lowerJ, 10);
    EXPECT_LE(strongest->lowerJ, 24);
    // Far from the peak the Boltzmann factor makes lines weaker by decades.
    EXPECT_LT(r.back().intensity, strongest->intensity * 1e-6);
  }
}

TEST(RealisticLines, EveryMoleculeHasLinesInItsUsualRegion) {
  struct Region {
    int molecule;
    double from, to;
  };
  const Region regions[] = {
      {1, 1300, 1900}, {1, 3600, 3900}, {2, 640, 700}, {2, 2250, 2400}, {3, 1000, 1080}};
  // 5000 lines with seed 2; each region needs more than 10 lines of its molecule stronger than
  // 1e-21.
  const std::string text = generate(realistic(LineForm::Catalogue, 5000, 2));
  const std::vector<CatalogueLine> lines = readCatalogue(text);
  for (const Region& region : regions) {
    const auto inside = std::count_if(lines.begin(), lines.end(), [&](const CatalogueLine& l) {
      return l.molecule == region.molecule && l.wavenumber >= region.from &&
             l.wavenumber <= region.to && l.intensity > 1e-21;
    });
    EXPECT_GT(inside, 10) << region.molecule << " " << region.from;
  }
}

TEST(RealisticLines, TheRangeLimitsTheLinesAndTheirCount) {
  // A count of 0 is only a placeholder here; the count is then set to every line the model holds
  // in 2300..2400, the most validate accepts.
  GeneratorOptions narrow = realistic(LineForm::Reduced, 0, 4);
  narrow.from = 2300.0;
  narrow.to = 2400.0;
  narrow.lines = bandLineCount(narrow.from, narrow.to);
  ASSERT_GT(narrow.lines, 100);
  ASSERT_EQ(*validate(narrow), '\0');
  const std::string text = generate(narrow);
  for (const std::string_view record : linesOf(text, 46)) {
    const double wavenumber = readFloat(positions(record, 1, 12));
    ASSERT_GE(wavenumber, 2300.0);
    ASSERT_LE(wavenumber, 2400.0);
  }
  // One line more than the model holds in the range is refused.
  ++narrow.lines;
  EXPECT_NE(*validate(narrow), '\0');
}

}  // namespace
}  // namespace nelvo::generator
