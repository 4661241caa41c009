#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "line_source.h"

namespace nelvo::generator {

// Lines that look like a measured spectrum: the rovibrational bands of
// realisticBands(), each with P and R branches (and Q for perpendicular bands)
// around its centre, lines about 2B apart. A line from the lower level (J, K)
// has the intensity band strength x Honl-London factor x nuclear-spin weight
// x K degeneracy (2 for K > 0) x exp(-c2 E''/296 K) x wavenumber / centre,
// normalised over the band; its lower-state energy E'' is the level's
// vibrational energy plus B J(J+1) + (A - B) K^2. Lines weaker than 1.35e-30
// cm/molecule or with E'' of 9999.9 cm-1 or more are left out, and intensities
// are held below 1e-18, so every intensity lies within [1e-30, 1e-18) also
// after the scatter below.
//
// The model's lines do not depend on the seed. From those within from..to the
// seed picks `lines` at random, a line of intensity I with the weight
// (log10 I + 31)^2 (144 at 1e-19, 1 at 1e-30), so that a sample of a few
// thousand keeps the branches' strong lines and still reaches the weak end; it
// then scatters each intensity by a factor within exp(+-0.3). The wavenumbers
// stay exact. Values use the C library's exp and pow, so the last digit of a
// value could differ between C libraries.
class BandLines : public LineSource {
 public:
  // Needs 0 < lines <= bandLineCount(from, to).
  BandLines(std::uint64_t seed, std::int64_t lines, double from, double to);

  SyntheticLine next() override;

 private:
  std::mt19937_64 random_;
  std::vector<std::uint32_t> chosen_;  // indexes of the model's lines, ascending
  std::size_t next_ = 0;
};

// How many of the model's lines lie within from..to (cm-1).
std::int64_t bandLineCount(double from, double to);

}  // namespace nelvo::generator
