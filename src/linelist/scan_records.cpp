#include "scan_records.h"

#include <string_view>

#include "errors.h"
#include "fast_fields.h"
#include "number_text.h"
#include "record_format.h"

namespace nelvo {

namespace {

constexpr std::size_t kWavenumberEnd = record::kWavenumberLast;
constexpr std::size_t kIntensityEnd = record::kIntensityLast;
constexpr std::size_t kEnergyEnd = record::kEnergyLast;
constexpr int kWavenumberLength = record::kWavenumberLast - record::kWavenumberFirst + 1;
constexpr int kIntensityLength = record::kIntensityLast - record::kIntensityFirst + 1;
constexpr int kEnergyLength = record::kEnergyLast - record::kEnergyFirst + 1;
static_assert(kRunPadding >= 16 - kWavenumberLength, "the wavenumber reader loads 16 bytes");

std::string_view recordText(const char* text) {
  return {text, record::kLength};
}

// Ends run with the error made by makeError (or the one making it raised).
template <typename MakeError>
void fail(ScanRun& run, MakeError makeError) noexcept {
  run.end = RunEnd::Failed;
  try {
    run.error = std::make_exception_ptr(makeError());
  } catch (...) {
    run.error = std::current_exception();
  }
}

// The general readers, for every shape the fast ones leave; on failure they
// end run with the error and return false.
[[gnu::noinline]] bool readFloatField(std::string_view field, double& value,
                                      ScanRun& run) noexcept {
  if (tryReadFloat(field, value)) return true;
  fail(run, [field] { return ConversionError::notAFloat(field); });
  return false;
}

[[gnu::noinline]] bool readWavenumber(const char* text, double& value, ScanRun& run) noexcept {
  return readFloatField(
      positions(recordText(text), record::kWavenumberFirst, record::kWavenumberLast), value, run);
}

[[gnu::noinline]] bool readMolecule(const char* text, int& value, ScanRun& run) noexcept {
  const std::string_view field =
      trimmed(positions(recordText(text), record::kMolecule, record::kLength));
  if (tryReadInteger(field, value)) return true;
  fail(run, [field] { return ConversionError::notAnInteger(field); });
  return false;
}

[[gnu::noinline]] bool readValue(const char* text, ScanQuantity quantity, double& value,
                                 ScanRun& run) noexcept {
  const std::string_view field =
      quantity == ScanQuantity::Intensities
          ? trimmed(positions(recordText(text), record::kIntensityFirst, record::kIntensityLast))
          : positions(recordText(text), record::kEnergyFirst, record::kEnergyLast);
  return readFloatField(field, value, run);
}

}  // namespace

void scanRecords(const char* text, std::int64_t count, const ScanRequest& request,
                 ScanRun& run) noexcept {
  const double lower = request.lower;
  const double upper = request.upper;
  const double scale = request.scale;
  const bool intensities = request.quantity == ScanQuantity::Intensities;
  // Whether a line of molecule digit d is taken.
  bool taken[10] = {};
  for (int molecule = 1; molecule <= kMoleculeCount; ++molecule) {
    taken[molecule] = request.ticked[molecule - 1];
  }
  ScanPoint* const points = run.points.get();
  std::int64_t size = 0;
  FixedPointFieldReader<kWavenumberLength> wavenumberReader;
  ScientificFieldReader<kIntensityLength> intensityReader;
  FixedPointFieldReader<kEnergyLength> energyReader;
  run.end = RunEnd::Complete;
  run.error = nullptr;

  for (const char* const end = text + count * record::kLength; text != end;
       text += record::kLength) {
    double nu = 0.0;
    if (!wavenumberReader.read(text + kWavenumberEnd, nu) && !readWavenumber(text, nu, run)) {
      break;
    }
    if (nu > upper) {
      run.end = RunEnd::AboveRange;
      break;
    }
    if (nu < lower) continue;

    int molecule = 0;
    if (!tryReadDigitBeforeLineEnd(text + record::kMolecule - 1, molecule) &&
        !readMolecule(text, molecule, run)) {
      break;
    }
    if (static_cast<unsigned>(molecule) > 9 || !taken[molecule]) continue;

    double value = 0.0;
    const bool fast = intensities ? intensityReader.read(text + kIntensityEnd, value)
                                  : energyReader.read(text + kEnergyEnd, value);
    if (!fast && !readValue(text, request.quantity, value, run)) break;
    points[size++] = {nu, value * scale, molecule};
  }
  run.size = size;
}

}  // namespace nelvo
