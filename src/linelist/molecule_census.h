#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "isotopologues.h"
#include "line_scan.h"

// A census of a line list: which molecules its lines hold, found by a scan of
// every line that keeps none.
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

// Notes the molecule of every line a scan delivers and keeps none.
class MoleculeCensusSink : public PointSink {
 public:
  explicit MoleculeCensusSink(MoleculesMet& met) : met_(met) {}

  void addPoint(int molecule, double, double) override { met_.note(molecule); }
  void addPoints(std::span<const ScanPoint> points) override {
    for (const ScanPoint& point : points) met_.note(point.molecule);
  }

 private:
  MoleculesMet& met_;
};

// The request of a census: every line of the file, of any molecule, with the
// fewest fields read (wavenumber, molecule and lower-state energy).
ScanRequest moleculeCensusRequest();

}  // namespace nelvo
