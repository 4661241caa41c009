/*
 * Turns generator options into text lines. validate checks options before use. The constructor
 * picks a line source by model (band lines for the realistic model, uniform lines otherwise) and
 * seeds a separate generator for molecule relabelling. writeNext takes each line from the source,
 * may replace its molecule number, and writes it in the chosen form and line end. The relabelling
 * draws come from their own stream, so the source's values for a seed stay the same whatever the
 * share of other molecules.
 */
#include "synthetic_lines.h"

#include <limits>

#include "band_lines.h"
#include "random_draws.h"
#include "uniform_lines.h"

namespace nelvo::generator {
namespace {

// Keeps the other molecules' draws apart from the lines' own draws, so that a
// seed gives the same lines with and without them.
constexpr std::uint64_t kOtherMoleculesStream = 0x6f74686572ULL;

std::unique_ptr<LineSource> makeSource(const GeneratorOptions& options) {
  // With zero lines no source is made, so writeNext must not be called, as source_ would then be
  // null.
  if (options.lines == 0) return nullptr;
  if (options.model == LineModel::Realistic)
    return std::make_unique<BandLines>(options.seed, options.lines, options.from, options.to);
  return std::make_unique<UniformLines>(options.seed, options.lines, options.from, options.to);
}

}  // namespace

std::size_t lineBytes(const GeneratorOptions& options) noexcept {
  return lineBytes(options.form, options.lineEnd);
}

const char* validate(const GeneratorOptions& options) noexcept {
  if (options.lines < 0) return "the line count must not be negative";
  // The negated form also rejects NaN, because every comparison with NaN is false.
  if (!(options.from >= 0.0 && options.from <= options.to && options.to <= kMaxWavenumber))
    return "the range must satisfy 0 <= from <= to <= 99999.999999";
  // Bounds the total size, lines times bytes per line, to the int64 range; with 46-byte reduced
  // records that allows about 2.0e17 lines.
  const auto maxLines =
      std::numeric_limits<std::int64_t>::max() / static_cast<std::int64_t>(lineBytes(options));
  if (options.lines > maxLines) return "the line count is too large";
  if (options.form == LineForm::Reduced && options.lineEnd == LineEnd::Lf)
    return "reduced records end in CR LF";
  if (options.otherMoleculesPercent < 0 || options.otherMoleculesPercent > 100)
    return "the share of other molecules must lie within 0 .. 100";
  if (options.model == LineModel::Realistic &&
      options.lines > bandLineCount(options.from, options.to))
    return "the realistic model holds fewer lines in this range";
  return "";
}

SyntheticLines::SyntheticLines(const GeneratorOptions& options)
    : form_(options.form),
      lineEnd_(options.lineEnd),
      otherMoleculesPercent_(options.otherMoleculesPercent),
      source_(makeSource(options)),
      otherMolecules_(options.seed ^ kOtherMoleculesStream) {}

SyntheticLines::~SyntheticLines() = default;

void SyntheticLines::writeNext(char* out) {
  SyntheticLine line = source_->next();
  // The draw is made only with a positive share, so a zero share never advances otherMolecules_; a
  // share of 25 accepts the draws 0..24 of 0..99.
  if (otherMoleculesPercent_ > 0 &&
      below(otherMolecules_, 100) < static_cast<std::uint64_t>(otherMoleculesPercent_)) {
    // The catalogue's two-column field takes 4..12, nine numbers; the one-digit forms take 4..9,
    // six numbers.
    const std::uint64_t others = form_ == LineForm::Catalogue ? 9 : 6;
    line.molecule = 4 + static_cast<int>(below(otherMolecules_, others));
  }
  writeLine(form_, lineEnd_, line, out);
}

}  // namespace nelvo::generator
