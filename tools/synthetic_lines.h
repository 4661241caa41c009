#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>

#include "line_forms.h"
#include "line_source.h"

// Synthetic spectral lines for tests, benchmarks and the bundled sample list.
namespace nelvo::generator {

enum class LineModel {
  Uniform,    // values spread evenly over their ranges (UniformLines)
  Realistic,  // rovibrational bands of H2O, CO2 and O3 (BandLines)
};

struct GeneratorOptions {
  std::int64_t lines = 0;
  std::uint64_t seed = 1;
  LineForm form = LineForm::Reduced;
  double from = 500.0;  // wavenumber range in cm-1
  double to = 5000.0;
  LineModel model = LineModel::Uniform;
  LineEnd lineEnd = LineEnd::FormDefault;
  // Share of lines, 0..100 %, given the number of another molecule: 4..12 in
  // the catalogue form, 4..9 in the forms that hold one digit.
  int otherMoleculesPercent = 0;
};

// Largest wavenumber the 12-character field "%12.6f" can hold.
inline constexpr double kMaxWavenumber = 99999.999999;

// Bytes one line of the options' form takes, line end included.
std::size_t lineBytes(const GeneratorOptions& options) noexcept;

// An empty text when options can be generated, otherwise why not:
// lines < 0, a range outside 0 <= from <= to <= kMaxWavenumber (NaN included),
// a file size that does not fit in 63 bits, a reduced form with another line
// end than CR LF, a share of other molecules outside 0..100, or more realistic
// lines than the model holds in the range (bandLineCount).
const char* validate(const GeneratorOptions& options) noexcept;

// Produces the lines of validated options in ascending wavenumber order, the
// same lines for the same options. Every form of one seed, model and range
// holds the same values (the other molecules' numbers aside): converting the
// full-width form to the reduced one gives byte for byte the reduced form, and
// the catalogue form's numbers read as the reduced form's.
class SyntheticLines {
 public:
  explicit SyntheticLines(const GeneratorOptions& options);
  ~SyntheticLines();

  // Writes the next line, lineBytes(options) bytes, at out. Call at most
  // options.lines times.
  void writeNext(char* out);

 private:
  LineForm form_;
  LineEnd lineEnd_;
  int otherMoleculesPercent_;
  std::unique_ptr<LineSource> source_;
  std::mt19937_64 otherMolecules_;  // drawn only with a share of other molecules
};

}  // namespace nelvo::generator
