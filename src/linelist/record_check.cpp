#include "record_check.h"

#include <string_view>

#include "number_text.h"

namespace nelvo {

namespace {

// The general readers, for every shape the fast ones leave.
[[gnu::noinline]] bool fieldsReadBack(std::string_view record) noexcept {
  double value = 0.0;
  int molecule = 0;
  return tryReadFloat(positions(record, record::kWavenumberFirst, record::kWavenumberLast),
                      value) &&
         tryReadFloat(trimmed(positions(record, record::kIntensityFirst, record::kIntensityLast)),
                      value) &&
         tryReadFloat(positions(record, record::kEnergyFirst, record::kEnergyLast), value) &&
         tryReadInteger(trimmed(positions(record, record::kMolecule, record::kLength)), molecule);
}

}  // namespace

bool RecordCheck::readsBack(const char* record) noexcept {
  int molecule = 0;
  if (wavenumber_.accepts(record + record::kWavenumberLast) &&
      intensity_.accepts(record + record::kIntensityLast) &&
      energy_.accepts(record + record::kEnergyLast) &&
      tryReadDigitBeforeLineEnd(record + record::kMolecule - 1, molecule)) {
    return true;
  }
  return fieldsReadBack(std::string_view(record, record::kLength));
}

}  // namespace nelvo
