#pragma once

#include <cstdint>
#include <random>

#include "line_source.h"

namespace nelvo::generator {

// Lines with values spread evenly, for tests and benchmarks:
//  - wavenumber: from..to (cm-1) split into `lines` equal slices, one line at a
//    uniform place in each;
//  - intensity: log-uniform over 1e-30 .. 1e-18 cm/molecule;
//  - air half-width: 0.0400 .. 0.0999 cm-1/atm;
//  - lower-state energy: uniform over 0 .. 9999.9999 cm-1;
//  - molecule: 1 (H2O) 55 %, 2 (CO2) 35 %, 3 (O3) 10 %;
//  - the other values derived from these, so they cost no draws.
// Draws only integers, or doubles with exact arithmetic, so a seed gives the
// same lines on every platform; only the catalogue form's Einstein A, not read
// by the viewer, comes from the C library's exp.
class UniformLines : public LineSource {
 public:
  // from <= to, both within 0 .. 99999.999999; lines > 0.
  UniformLines(std::uint64_t seed, std::int64_t lines, double from, double to);

  SyntheticLine next() override;

 private:
  std::mt19937_64 random_;
  std::int64_t lines_;
  std::int64_t index_ = 0;
  std::int64_t firstMicro_;  // range ends in 1e-6 cm-1
  std::int64_t lastMicro_;
};

}  // namespace nelvo::generator
