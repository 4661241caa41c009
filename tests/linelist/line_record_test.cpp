// Decoding every field of one reduced record.
#include "linelist/line_record.h"

#include <gtest/gtest.h>

#include "linelist/errors.h"
#include "support/line_list_fixture.h"

namespace nelvo {
namespace {

using testing::Line;
using testing::record;

TEST(DecodeRecord, ReadsEveryField) {
  const LineRecord line = decodeRecord(record({"2000.395123", "0.1234E-19", "1234.5678", "2"}));
  EXPECT_EQ(line.molecule, 2);
  EXPECT_EQ(line.wavenumber, 2000.395123);
  EXPECT_EQ(line.intensity, 1.234e-20);
  EXPECT_EQ(line.energy, 1234.5678);
  EXPECT_EQ(line.airHalfWidth, 0.07);  // the fixture's " .0700" at positions 24-29
}

TEST(DecodeRecord, RefusesTheFirstFieldThatIsNoNumber) {
  std::string halfWidth = record({});
  // Index 23 is the half width's first position; the fixture's builder has no field for it, so the
  // text is edited in place.
  halfWidth.replace(23, 6, " .07x0");
  const struct {
    std::string record;
    const char* error;
  } cases[] = {
      {record({.wavenumber = "1000,5", .molecule = "x"}),
       "'      1000,5' is not a valid floating point value"},
      {record({.intensity = "1.5D-20", .molecule = "x"}), "'x' is not a valid integer value"},
      {record({.intensity = "1.5D-20"}), "'1.5D-20' is not a valid floating point value"},
      {record({.energy = "12.5.1"}), "'   12.5.1 ' is not a valid floating point value"},
      {halfWidth, "' .07x0' is not a valid floating point value"},
  };
  // Cases that break two fields show the decoding order: a bad wavenumber is reported before a bad
  // molecule, and a bad molecule before a bad intensity; each quote is the whole fixed-width
  // field, padding kept.
  for (const auto& c : cases) {
    try {
      decodeRecord(c.record);
      ADD_FAILURE() << c.record;
    } catch (const ConversionError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
}

TEST(DecodeRecord, AShortTextReadsItsMissingPositionsAsEmpty) {
  // A short text fails as a record because its missing fields read as empty, yet recordWavenumber
  // and recordMolecule need only their own positions, and 44 characters still hold the molecule.
  EXPECT_THROW(decodeRecord("   1000.5000"), ConversionError);
  EXPECT_EQ(recordWavenumber("   1000.5000"), 1000.5);
  EXPECT_EQ(recordMolecule(record({}).substr(0, 44)), 1);
}

}  // namespace
}  // namespace nelvo
