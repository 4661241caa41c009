/*
 * Chooses, once per process, between the paired and portable builds of scanRecords, and holds the
 * portable build with the general field readers the scans fall back on. The portable build wraps
 * one fixed-layout reader per field in PortableFieldReaders. It passes them to scanRecordsWith,
 * with a scaling picked by whether the request scales intensities. The OrFail readers cut a field
 * out of a record by its positions and convert it; on failure they mark the run Failed through
 * fail(). The choice depends on the processor and an environment variable, both read at the first
 * call and kept in statics.
 */
#include "scan_records.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "errors.h"
#include "fast_fields.h"
#include "general_field_readers.h"
#include "number_text.h"
#include "record_format.h"
// After every other header: see there.
#include "scan_loop.h"

namespace nelvo {

namespace detail {

namespace {

// One whole record, kLength bytes, as a view from which positions() cuts a field by its record
// positions.
std::string_view recordText(const char* text) {
  return {text, record::kLength};
}

// The error is built only when the conversion fails, since fail() calls the lambda; on success the
// run is left as it was.
[[gnu::noinline]] bool readFloatField(std::string_view field, double& value,
                                      ScanRun& run) noexcept {
  if (tryReadFloat(field, value)) return true;
  fail(run, [field] { return ConversionError::notAFloat(field); });
  return false;
}

// Field lengths from inclusive positions: a field at positions 4 to 15 is 12 long.
constexpr int kWavenumberLength = record::kWavenumberLast - record::kWavenumberFirst + 1;
constexpr int kIntensityLength = record::kIntensityLast - record::kIntensityFirst + 1;
constexpr int kEnergyLength = record::kEnergyLast - record::kEnergyFirst + 1;
// The reader's 16 bytes end at the field's last position, so they reach 16 minus the field's
// length bytes before the field's start. For a run's first record those bytes can lie before the
// run, in the readable padding.
static_assert(kRunPadding >= 16 - kWavenumberLength, "the wavenumber reader loads 16 bytes");

// The fast readers of every x86-64 processor (and none elsewhere), one field at a time.
class PortableFieldReaders {
 public:
  // intensities_ fixes, for the reader's life, which value field value() reads.
  explicit PortableFieldReaders(ScanQuantity quantity)
      : intensities_(quantity == ScanQuantity::Intensities) {}

  [[gnu::always_inline]] bool wavenumber(const char* record, double& nu) noexcept {
    return wavenumber_.read(record + record::kWavenumberLast, nu);
  }
  // Intensities are read in scientific form, energies in fixed-point form, each from its own
  // record positions.
  [[gnu::always_inline]] bool value(const char* record, double& value) noexcept {
    return intensities_ ? intensity_.read(record + record::kIntensityLast, value)
                        : energy_.read(record + record::kEnergyLast, value);
  }

 private:
  bool intensities_;
  FixedPointFieldReader<kWavenumberLength> wavenumber_;
  ScientificFieldReader<kIntensityLength> intensity_;
  FixedPointFieldReader<kEnergyLength> energy_;
};

}  // namespace

// The general reader of the wavenumber field; a field that does not convert ends the run with a
// notAFloat error.
[[gnu::noinline]] bool readWavenumberOrFail(const char* text, double& value,
                                            ScanRun& run) noexcept {
  return readFloatField(
      positions(recordText(text), record::kWavenumberFirst, record::kWavenumberLast), value, run);
}

// The molecule field runs from kMolecule to the record's end and is trimmed before it is read; a
// non-integer fails the run with notAnInteger.
[[gnu::noinline]] bool readMoleculeOrFail(const char* text, int& value, ScanRun& run) noexcept {
  const std::string_view field =
      trimmed(positions(recordText(text), record::kMolecule, record::kLength));
  if (tryReadInteger(field, value)) return true;
  fail(run, [field] { return ConversionError::notAnInteger(field); });
  return false;
}

[[gnu::noinline]] bool readValueOrFail(const char* text, ScanQuantity quantity, double& value,
                                       ScanRun& run) noexcept {
  // The intensity field is trimmed first, while the energy field goes to readFloatField with its
  // spaces as they stand.
  const std::string_view field =
      quantity == ScanQuantity::Intensities
          ? trimmed(positions(recordText(text), record::kIntensityFirst, record::kIntensityLast))
          : positions(recordText(text), record::kEnergyFirst, record::kEnergyLast);
  return readFloatField(field, value, run);
}

// startOrder leaves firstWavenumber NaN, so the run's first call stores that wavenumber. Each
// later call sets firstDescent only while it is still -1. Example: calls at indexes 0, 2 and 3 for
// wavenumbers 10, 11 and 9 keep 10 as first and 2 as firstDescent.
void noteDescent(ScanRun& run, std::uint32_t index, double nu) noexcept {
  if (std::isnan(run.firstWavenumber)) {
    run.firstWavenumber = nu;
  } else if (run.firstDescent < 0) {
    run.firstDescent = index;
  }
}

void scanRecordsPortable(const char* text, std::int64_t count, const ScanRequest& request,
                         ScanRun& run) noexcept {
  PortableFieldReaders readers(request.quantity);
  // Each branch instantiates scanRecordsWith with its own scaling type, so the loop for unscaled
  // scans carries no scaling work.
  if (scalesIntensities(request)) {
    ScaledLineByLine scaling(request.temperature);
    scanRecordsWith(readers, scaling, text, count, request, run);
  } else {
    Unscaled scaling;
    scanRecordsWith(readers, scaling, text, count, request, run);
  }
}

bool portableScanForced(const char* setting) noexcept {
  // Unset (null), "" and "0" leave the choice to the processor; any other value, such as "1", "00"
  // or "no", forces the portable build.
  return setting != nullptr && *setting != '\0' && std::string_view(setting) != "0";
}

}  // namespace detail

bool pairedScanChosen() noexcept {
  // Computed once, at the first call; later changes to the environment are not seen. Without the
  // processor's support the portable build runs whatever the variable holds.
  static const bool paired = detail::pairedFieldReadersAvailable() &&
                             !detail::portableScanForced(std::getenv(kForcePortableScanVariable));
  return paired;
}

void scanRecords(const char* text, std::int64_t count, const ScanRequest& request,
                 ScanRun& run) noexcept {
  // A copy of its own, so that each scan costs only a test of this bool.
  static const bool paired = pairedScanChosen();
  if (paired) {
    detail::scanRecordsPaired(text, count, request, run);
  } else {
    detail::scanRecordsPortable(text, count, request, run);
  }
}

}  // namespace nelvo
