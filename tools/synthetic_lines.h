#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

// Synthetic spectral lines for tests, benchmarks and the bundled sample list.
namespace nelvo::generator {

enum class LineForm {
  Reduced,  // 46-byte reduced records: 44 characters and CR LF
  Full,     // 160-character full-width text lines and CR LF
};

inline constexpr std::size_t kFullWidthLength = 160;

// Bytes one line takes in the given form, line end included.
std::size_t lineBytes(LineForm form) noexcept;

struct GeneratorOptions {
  std::int64_t lines = 0;
  std::uint64_t seed = 1;
  LineForm form = LineForm::Reduced;
  double from = 500.0;  // wavenumber range in cm-1
  double to = 5000.0;
};

// Largest wavenumber the 12-character field "%12.6f" can hold.
inline constexpr double kMaxWavenumber = 99999.999999;

// An empty text when options can be generated, otherwise why not:
// lines < 0, a range outside 0 <= from <= to <= kMaxWavenumber (NaN included),
// or a file size that does not fit in 63 bits.
const char* validate(const GeneratorOptions& options) noexcept;

// Produces the lines of validated options in ascending wavenumber order, the
// same lines for the same options. Draws only from std::mt19937_64 with its own
// mapping to numbers, so the output does not depend on the standard library.
// The two forms of one seed and range hold the same values: converting the full
// form to the reduced one gives byte for byte the reduced form.
//  - wavenumber: the range split into `lines` equal slices, one line at a
//    uniform place in each, written "%12.6f";
//  - intensity: log-uniform over 1e-30 .. 1e-18 cm/molecule, " 0.ddddE-dd";
//  - half-width (positions 24-29): " .0ddd", 0.0400 .. 0.0999 cm-1/atm;
//  - lower-level energy: uniform over 0 .. 9999.9999 cm-1, "%9.4f";
//  - molecule: 1 (H2O) 55 %, 2 (CO2) 35 %, 3 (O3) 10 %.
class SyntheticLines {
 public:
  explicit SyntheticLines(const GeneratorOptions& options);

  // Writes the next line, lineBytes(form) bytes, at out. Call at most
  // options.lines times.
  void writeNext(char* out);

 private:
  std::mt19937_64 random_;
  LineForm form_;
  std::int64_t lines_;
  std::int64_t index_ = 0;
  std::int64_t firstMicro_;  // range ends in 1e-6 cm-1
  std::int64_t lastMicro_;
};

}  // namespace nelvo::generator
