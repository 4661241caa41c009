#pragma once

#include "fast_fields.h"
#include "record_format.h"

namespace nelvo {

// Whether a record reads back through the scans' number rules: its wavenumber
// (positions 1-12, untrimmed), intensity (13-23, trimmed), air half-width
// (24-29, untrimmed) and lower-state energy (30-39, untrimmed) as floats and
// its molecule (44 to the end, trimmed) as an integer. Remembers the layouts of the last fields
// read, like the scans, so one checker serves a run of records on one thread.
class RecordCheck {
 public:
  // record holds record::kLength bytes, and the kPadding bytes before it are
  // readable (their content does not matter).
  static constexpr std::size_t kPadding =
      16 - (record::kWavenumberLast - record::kWavenumberFirst + 1);

  bool readsBack(const char* record) noexcept;
  // The same, giving the wavenumber read when the record reads back.
  bool readsBack(const char* record, double& wavenumber) noexcept;

 private:
  FixedPointFieldReader<record::kWavenumberLast - record::kWavenumberFirst + 1> wavenumber_;
  ScientificFieldReader<record::kIntensityLast - record::kIntensityFirst + 1> intensity_;
  FixedPointFieldReader<record::kAirHalfWidthLast - record::kAirHalfWidthFirst + 1> halfWidth_;
  FixedPointFieldReader<record::kEnergyLast - record::kEnergyFirst + 1> energy_;
};

}  // namespace nelvo
