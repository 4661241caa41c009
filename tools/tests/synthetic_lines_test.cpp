/*
 * Checks the synthetic line generator from the outside. Each test calls generate and cuts the text
 * into fixed-width records: 46 bytes in the reduced form and 162 in the full form, each ending in
 * CRLF. Fields are read back by one-based column ranges with readFloat and readInteger. The tests
 * cover layout, order and ranges, the shares of molecules and intensities, repeatability per seed,
 * agreement between the full and reduced forms, range edge cases and the rules validate applies.
 */
#include "synthetic_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "generated_text.h"
#include "linelist/number_text.h"

namespace nelvo::generator {
namespace {

// Sets only the line count and seed and leaves the other options at their defaults, which the
// tests treat as the reduced form; tests that need a range or the full form set those fields
// afterwards.
GeneratorOptions reduced(std::int64_t count, std::uint64_t seed = 1) {
  GeneratorOptions options;
  options.lines = count;
  options.seed = seed;
  return options;
}

TEST(SyntheticLines, ReducedRecordsFollowTheLayoutAndReadBackInRange) {
  GeneratorOptions options = reduced(20000);
  options.from = 1000.0;
  options.to = 1100.0;
  const std::string text = generate(options);
  double previous = 0.0;
  // Each reduced record is 44 characters of fields plus CRLF, so stepping by 46 lands on every
  // record start.
  for (std::size_t at = 0; at < text.size(); at += 46) {
    const std::string_view record(text.data() + at, 46);
    SCOPED_TRACE(std::string(record.substr(0, 44)));
    ASSERT_EQ(record.substr(44), "\r\n");
    ASSERT_EQ(record[19], 'E');  // position 20
    ASSERT_EQ(record.substr(38, 5), "     ");
    ASSERT_EQ(record.substr(23, 3), " .0");

    // Read as the viewer reads: wavenumber untrimmed, intensity trimmed,
    // energy over positions 30-39, molecule from position 44 to the end trimmed.
    const double wavenumber = readFloat(positions(record, 1, 12));
    // Wavenumbers must never decrease from one record to the next; previous starts at 0, which is
    // at or below any allowed from.
    ASSERT_GE(wavenumber, previous);
    ASSERT_GE(wavenumber, 1000.0);
    ASSERT_LE(wavenumber, 1100.0);
    previous = wavenumber;
    const double intensity = readFloat(trimmed(positions(record, 13, 23)));
    ASSERT_GE(intensity, 1e-30);
    ASSERT_LT(intensity, 1e-18);
    const double energy = readFloat(positions(record, 30, 39));
    ASSERT_GE(energy, 0.0);
    ASSERT_LT(energy, 10000.0);
    // Positions 44-46 hold the molecule digit plus the CRLF, which trimming removes before the
    // integer is read.
    const int molecule = readInteger(trimmed(positions(record, 44, 46)));
    ASSERT_GE(molecule, 1);
    ASSERT_LE(molecule, 3);
  }
}

TEST(SyntheticLines, MoleculesAndIntensityDecadesHaveTheirProportions) {
  const std::int64_t count = 120000;
  const std::string text = generate(reduced(count, 7));
  std::array<int, 3> molecules{};
  std::array<int, 12> decades{};       // 1e-30 .. 1e-18
  std::array<int, 9> leadingDigits{};  // 1..9
  for (std::size_t at = 0; at < text.size(); at += 46) {
    const std::string_view record(text.data() + at, 46);
    // Index 43 is position 44, the single molecule digit, so '1'..'3' map to slots 0..2.
    ++molecules[static_cast<std::size_t>(record[43] - '1')];
    const double intensity = readFloat(positions(record, 13, 23));
    // For example 2.825e-20 has a log10 of about -19.55, which floors to -20 and lands in slot 10;
    // values from 1e-30 up to below 1e-18 fill slots 0..11.
    ++decades[static_cast<std::size_t>(std::floor(std::log10(intensity)) + 30)];
    // Index 15 is the first mantissa digit after "0.", for example the '2' in 0.2825E-19.
    ++leadingDigits[static_cast<std::size_t>(record[15] - '1')];
  }
  const auto share = [&](int n) { return static_cast<double>(n) / static_cast<double>(count); };
  // A tolerance of 0.01 over 120000 lines allows 1200 lines either way.
  EXPECT_NEAR(share(molecules[0]), 0.55, 0.01);
  EXPECT_NEAR(share(molecules[1]), 0.35, 0.01);
  EXPECT_NEAR(share(molecules[2]), 0.10, 0.01);
  for (int n : decades) EXPECT_NEAR(share(n), 1.0 / 12.0, 0.005);
  // Log-uniform within a decade: leading digit d has share log10(1 + 1/d).
  for (int d = 1; d <= 9; ++d)
    EXPECT_NEAR(share(leadingDigits[static_cast<std::size_t>(d - 1)]), std::log10(1.0 + 1.0 / d),
                0.006)
        << "leading digit " << d;
}

TEST(SyntheticLines, SameSeedGivesTheSameLinesOnEveryPlatform) {
  EXPECT_EQ(generate(reduced(500, 42)), generate(reduced(500, 42)));
  EXPECT_NE(generate(reduced(500, 42)), generate(reduced(500, 43)));
  // The draws use only std::mt19937_64, whose output the standard fixes, and
  // integer or exactly rounded arithmetic, so this record never changes.
  EXPECT_EQ(generate(reduced(1)).substr(0, 44), " 1102.444898 0.2825E-19 .0782 210.2422     1");
}

TEST(SyntheticLines, FullWidthLinesCarryTheReducedColumns) {
  GeneratorOptions options = reduced(300, 9);
  const std::string reducedText = generate(options);
  options.form = LineForm::Full;
  const std::string fullText = generate(options);
  ASSERT_EQ(fullText.size(), 300u * 162u);
  for (std::size_t i = 0; i < 300; ++i) {
    const std::string_view full(fullText.data() + i * 162, 162);
    const std::string_view record(reducedText.data() + i * 46, 46);
    SCOPED_TRACE(std::string(full.substr(0, 160)));
    ASSERT_EQ(full.substr(160), "\r\n");
    ASSERT_EQ(full.substr(0, 160).find_first_of("\r\n"), std::string_view::npos);
    // The first 38 characters, from the wavenumber through the energy, are identical, and full
    // columns 124-129 repeat reduced columns 39-44, the blank run and the molecule digit.
    ASSERT_EQ(full.substr(0, 38), record.substr(0, 38));
    ASSERT_EQ(full.substr(123, 6), record.substr(38, 6));
  }
}

TEST(SyntheticLines, DegenerateRangeAndWidestRange) {
  GeneratorOptions options = reduced(50);
  // With from equal to to the span is zero, so every line gets exactly that wavenumber.
  options.from = options.to = 2000.5;
  std::string text = generate(options);
  for (std::size_t at = 0; at < text.size(); at += 46)
    ASSERT_EQ(text.substr(at, 12), " 2000.500000");

  options.lines = 1000;
  options.from = 0.0;
  options.to = kMaxWavenumber;
  text = generate(options);
  EXPECT_EQ(text.substr(0, 3), "   ");  // below 100: right-aligned in 12 characters
  // The last of 1000 slices lies near the top of the range, so its five-digit integer part starts
  // with 99; a blank at position 13 shows the field stayed within 12 characters.
  EXPECT_EQ(text.substr(999 * 46, 2), "99");
  EXPECT_EQ(text[999 * 46 + 12], ' ');
}

TEST(SyntheticLines, ValidateRejectsWhatCannotBeWritten) {
  struct Case {
    std::int64_t lines;
    double from, to;
    bool valid;
  };
  // INT64_MAX / 46 is the largest count whose reduced text length still fits in int64, so one more
  // must fail; NaN, negative, reversed and out-of-range bounds also fail.
  const Case cases[] = {
      {0, 500, 5000, true},
      {-1, 500, 5000, false},
      {10, 5000, 500, false},
      {10, -1, 500, false},
      {10, 0, 100000, false},
      {10, 0, kMaxWavenumber, true},
      {10, std::nan(""), 500, false},
      {INT64_MAX / 46, 500, 5000, true},
      {INT64_MAX / 46 + 1, 500, 5000, false},
  };
  for (const Case& c : cases) {
    GeneratorOptions options = reduced(c.lines);
    options.from = c.from;
    options.to = c.to;
    EXPECT_EQ(*validate(options) == '\0', c.valid) << c.lines << " " << c.from << " " << c.to;
  }
}

}  // namespace
}  // namespace nelvo::generator
