#pragma once

#include "synthetic_line.h"

namespace nelvo::generator {

// A sequence of synthetic lines in ascending wavenumber order.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line; called at most as many times as the source was made for.
  virtual SyntheticLine next() = 0;
};

}  // namespace nelvo::generator
