#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "linelist/molecule.h"

namespace nelvo {

// The molecules a scan has met so far: noted on the scan's thread, read on any
// other while it runs.
class MoleculesMet {
 public:
  // molecule is 1..kMaxMoleculeNumber.
  void note(int molecule) noexcept {
    std::atomic<bool>& met = met_[static_cast<std::size_t>(molecule - 1)];
    if (!met.load(std::memory_order_relaxed)) met.store(true, std::memory_order_relaxed);
  }
  // The molecules met, by number.
  std::vector<int> list() const {
    std::vector<int> molecules;
    for (int molecule = 1; molecule <= kMaxMoleculeNumber; ++molecule) {
      if (met_[static_cast<std::size_t>(molecule - 1)].load(std::memory_order_relaxed))
        molecules.push_back(molecule);
    }
    return molecules;
  }

 private:
  std::array<std::atomic<bool>, kMaxMoleculeNumber> met_{};
};

}  // namespace nelvo
