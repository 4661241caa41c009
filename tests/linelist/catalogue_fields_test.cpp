/*
 * Checks that the per-form catalogue field readers give the general Fortran-number reader's
 * answer, and that the line-feed counters count correctly. lineWith builds one blank line with a
 * single text right-aligned in its field. expectGeneralReadersAnswers passes every shared field
 * text through one CatalogueFieldReaders, in order and then reversed, so each text is read after a
 * different shape was learnt, and compares bits wherever the field reader accepts. A second test
 * pins the values of the shapes catalogues write, and the last runs countLineFeeds, and
 * countLineFeedsWide where AVX2 exists, across block edges and long runs.
 */
#include "linelist/catalogue_fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "linelist/fortran_number.h"
#include "linelist/line_feeds.h"
#include "support/catalogue_field_texts.h"

namespace nelvo {
namespace {

using testing::kCatalogueFieldTexts;

// The line of form layout with text right-aligned in field, spaces elsewhere.
std::string lineWith(const CatalogueLayout& layout, const CatalogueField& field,
                     const std::string& text) {
  // After those 16 bytes come layout.width columns and a closing line feed.
  std::string line(16 + layout.width + 1, ' ');  // 16 readable bytes before the line
  line.back() = '\n';
  const std::string shown = text.size() > field.width() ? text.substr(0, field.width()) : text;
  // The text's last character lands at 1-based column field.last from start: an 11-character text
  // with field.last 12 begins at offset 16 + 1, leaving one leading space.
  line.replace(16 + field.last - shown.size(), shown.size(), shown);
  return line;
}

template <LineListForm kForm, typename Read>
void expectGeneralReadersAnswers(const CatalogueField& field, Read read) {
  constexpr const CatalogueLayout& layout = catalogueLayout(kForm);
  // One reader through the texts in order and back: each text read after
  // another layout was learnt, as on the lines of a run.
  CatalogueFieldReaders<kForm> readers;
  // Appending the reverse means each text is read once after the one before it in the list and
  // once after the one after it.
  std::vector<std::string> order = kCatalogueFieldTexts;
  order.insert(order.end(), kCatalogueFieldTexts.rbegin(), kCatalogueFieldTexts.rend());
  for (const std::string& text : order) {
    const std::string line = lineWith(layout, field, text);
    const char* const start = line.data() + 16;
    SCOPED_TRACE("'" + std::string(field.in(start)) + "' as " + std::string(field.name));
    // The two start values differ, so a reader that reports success without writing its output
    // fails the bit comparison.
    double fast = -99.0;
    // Texts the field reader refuses are not compared; only accepted ones must match.
    if (!read(readers, start, fast)) continue;
    double general = -98.0;
    ASSERT_TRUE(detail::readFortranNumberGeneral(field.in(start), layout.dExponents, general));
    // Comparing bit patterns tells 0.0 from -0.0, which == on doubles treats as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(general));
  }
}

TEST(CatalogueFields, GiveTheGeneralReadersAnswerForEveryShape) {
  // Generic lambdas let one template call any of the three reader members on either form's readers
  // type.
  const auto wavenumber = [](auto& r, const char* line, double& v) {
    return r.wavenumber(line, v);
  };
  const auto intensity = [](auto& r, const char* line, double& v) { return r.intensity(line, v); };
  const auto energy = [](auto& r, const char* line, double& v) { return r.energy(line, v); };
  expectGeneralReadersAnswers<LineListForm::Columns160>(kColumns160Layout.wavenumber, wavenumber);
  expectGeneralReadersAnswers<LineListForm::Columns160>(kColumns160Layout.intensity, intensity);
  expectGeneralReadersAnswers<LineListForm::Columns160>(kColumns160Layout.energy, energy);
  expectGeneralReadersAnswers<LineListForm::Columns252>(kColumns252Layout.wavenumber, wavenumber);
  expectGeneralReadersAnswers<LineListForm::Columns252>(kColumns252Layout.intensity, intensity);
  expectGeneralReadersAnswers<LineListForm::Columns252>(kColumns252Layout.energy, energy);
}

// The shapes the catalogues write are read fast, not left to the general reader.
TEST(CatalogueFields, ReadTheCataloguesShapesThemselves) {
  if (!kFastFieldReaders) GTEST_SKIP() << "no fast readers on this processor";
  // The shapes include an exponent with no letter, 2.700-164, in both forms, and a D exponent in
  // the 252-column form.
  const struct {
    LineListForm form;
    const char* field;
    std::string text;
    double value;
  } cases[] = {
      {LineListForm::Columns160, "wavenumber", "   0.000001", 1e-6},
      {LineListForm::Columns160, "wavenumber", "2041.288360", 2041.28836},
      {LineListForm::Columns160, "intensity", "1.571E-21", 1.571e-21},
      {LineListForm::Columns160, "intensity", "2.700-164", 2.7e-164},
      {LineListForm::Columns160, "energy", "1059.8353", 1059.8353},
      {LineListForm::Columns160, "energy", "   0.0000", 0.0},
      {LineListForm::Columns252, "intensity", "1.234D-20", 1.234e-20},
      {LineListForm::Columns252, "intensity", "2.700-164", 2.7e-164},
      {LineListForm::Columns252, "energy", "  3.8450", 3.845},
  };
  // One reader per form lasts across all cases, so each case is read after the shapes of the
  // earlier ones were seen.
  CatalogueFieldReaders<LineListForm::Columns160> readers160;
  CatalogueFieldReaders<LineListForm::Columns252> readers252;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
    const CatalogueLayout& layout = catalogueLayout(c.form);
    const std::string name = c.field;
    const CatalogueField& field = name == "wavenumber"  ? layout.wavenumber
                                  : name == "intensity" ? layout.intensity
                                                        : layout.energy;
    const std::string line = lineWith(layout, field, c.text);
    const char* const start = line.data() + 16;
    double value = -99.0;
    const auto read = [&](auto& readers) {
      return name == "wavenumber"  ? readers.wavenumber(start, value)
             : name == "intensity" ? readers.intensity(start, value)
                                   : readers.energy(start, value);
    };
    ASSERT_TRUE(c.form == LineListForm::Columns160 ? read(readers160) : read(readers252));
    EXPECT_EQ(value, c.value);
  }
}

// Both counters, the wide one where the processor has it.
TEST(LineFeeds, CountsEveryLineFeedWhereverItLies) {
  // countLineFeeds is always tested; the wide counter only where the running processor reports
  // AVX2.
  std::vector<std::size_t (*)(const char*, std::size_t) noexcept> counters = {countLineFeeds};
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (__builtin_cpu_supports("avx2")) counters.push_back(countLineFeedsWide);
#endif
  std::string text(1000, 'x');
  // Feeds sit at the first and last byte and on both sides of the 16- and 32-byte boundaries.
  for (const std::size_t at : {0u, 15u, 16u, 31u, 32u, 161u, 999u}) text[at] = '\n';
  // More than 255 in one lane of the 16- and 32-byte counts.
  const std::string feeds(32 * 300 + 7, '\n');
  for (const auto count : counters) {
    EXPECT_EQ(count(text.data(), text.size()), 7u);
    // From text+1, 14 bytes reach index 14 and hold no feed; 31 bytes reach index 31 and hold the
    // feeds at 15, 16 and 31.
    EXPECT_EQ(count(text.data() + 1, 14), 0u);
    EXPECT_EQ(count(text.data() + 1, 31), 3u);
    EXPECT_EQ(count(text.data(), 0), 0u);
    // 9607 bytes are 300 full 32-byte blocks plus a 7-byte tail, every byte a feed.
    EXPECT_EQ(count(feeds.data(), feeds.size()), feeds.size());
  }
}

}  // namespace
}  // namespace nelvo
