/*
 * Checks that a record's numeric fields parse, trying the fixed-layout readers first and falling
 * back to general parsing when any of them declines. The field readers are members, so the layouts
 * they remember carry over between calls on the same checker.
 */
#include "record_check.h"

#include <string_view>

#include "number_text.h"

namespace nelvo {

namespace {

// The general readers, for every shape the fast ones leave.
[[gnu::noinline]] bool fieldsReadBack(std::string_view record, double& wavenumber) noexcept {
  // Throwaway targets: for these fields only whether they parse matters, not their values.
  double value = 0.0;
  int molecule = 0;
  return tryReadFloat(positions(record, record::kWavenumberFirst, record::kWavenumberLast),
                      wavenumber) &&
         tryReadFloat(trimmed(positions(record, record::kIntensityFirst, record::kIntensityLast)),
                      value) &&
         tryReadFloat(positions(record, record::kAirHalfWidthFirst, record::kAirHalfWidthLast),
                      value) &&
         tryReadFloat(positions(record, record::kEnergyFirst, record::kEnergyLast), value) &&
         tryReadInteger(trimmed(positions(record, record::kMolecule, record::kLength)), molecule);
}

}  // namespace

bool RecordCheck::readsBack(const char* record) noexcept {
  double wavenumber = 0.0;
  return readsBack(record, wavenumber);
}

bool RecordCheck::readsBack(const char* record, double& wavenumber) noexcept {
  int molecule = 0;
  // The conditions short-circuit in field order, so the first reader that declines stops the fast
  // path.
  if (wavenumber_.read(record + record::kWavenumberLast, wavenumber) &&
      intensity_.accepts(record + record::kIntensityLast) &&
      halfWidth_.accepts(record + record::kAirHalfWidthLast) &&
      energy_.accepts(record + record::kEnergyLast) &&
      tryReadDigitBeforeLineEnd(record + record::kMolecule - 1, molecule)) {
    return true;
  }
  // Any declined field sends the whole record to the general readers, which read the wavenumber
  // again from scratch.
  return fieldsReadBack(std::string_view(record, record::kLength), wavenumber);
}

}  // namespace nelvo
