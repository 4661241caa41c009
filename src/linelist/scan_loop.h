#pragma once

// The scan's loop over a run of records, shared by the builds of it for
// different processors: included by each after every other header, so that
// only the loop itself takes the build's instruction set.
//
// FieldReaders gives the fast reads of a record:
//   bool wavenumber(const char* record, double& nu);
//   bool value(const char* record, double& value);  // after wavenumber() on that record
// each false for a shape it does not read (the general reader then decides).
//
// LineScaling says what becomes of a taken line's intensity beyond the
// request's scale: with kReadsEnergy false nothing; else
//   bool energy(const char* record, double& energy);  // false: the general reader decides
//   void take(ScanPoint& point, double energy);        // before the point is appended
namespace nelvo::detail {

// Intensities as read (at 296 K), and energies.
struct Unscaled {
  static constexpr bool kReadsEnergy = false;
  bool energy(const char*, double&) noexcept { return false; }
  void take(ScanPoint&, double) noexcept {}
};

// Reads a taken line's lower-state energy, for the temperature's factor.
class EnergyReader {
 public:
  static constexpr bool kReadsEnergy = true;
  [[gnu::always_inline]] bool energy(const char* record, double& energy) noexcept {
    return reader_.read(record + record::kEnergyLast, energy);
  }

 private:
  RightAlignedFieldReader<record::kEnergyLast - record::kEnergyFirst + 1> reader_;
};

// Multiplies each taken line's intensity by the temperature's factor as it is taken.
class ScaledLineByLine : public EnergyReader {
 public:
  explicit ScaledLineByLine(const TemperatureScaling& scaling) : scaling_(scaling) {}
  void take(ScanPoint& point, double energy) const noexcept {
    point.y *= scaling_.factor(point.molecule, energy, point.x);
  }

 private:
  const TemperatureScaling& scaling_;
};

// A request's bounds in the form the loop tests them.
struct ScanBounds {
  explicit ScanBounds(const ScanRequest& request)
      : lower(request.lower), upper(request.upper), scale(request.scale) {
    for (int molecule = 1; molecule <= kMoleculeCount; ++molecule) {
      taken[molecule] = request.ticked[molecule - 1];
    }
  }

  double lower;
  double upper;
  double scale;
  bool taken[10] = {};  // whether a line of molecule digit d is taken
};

// Scans count records at text by the scan's rules, appending their points at
// next; returns the end of the points. A record above the range or a failing
// record ends the scan: run.end then says which (and holds the error), and the
// records after it are not read. run.end is left alone otherwise. text lies
// among the records of run.records, which the points' `record` indexes.
template <typename FieldReaders, typename LineScaling>
[[gnu::always_inline]] inline ScanPoint* scanRecordsFrom(
    FieldReaders& readers, LineScaling& scaling, const char* text, std::int64_t count,
    const ScanRequest& request, const ScanBounds& bounds, ScanRun& run, ScanPoint* next) noexcept {
  const double lower = bounds.lower;
  const double upper = bounds.upper;
  const double scale = bounds.scale;

  auto index = static_cast<std::uint32_t>((text - run.records) / std::ptrdiff_t{record::kLength});
  double previous = run.lastWavenumber;
  for (const char* const end = text + count * record::kLength; text != end;
       text += record::kLength, ++index) {
    // The general readers take their results by reference; the fast path keeps
    // its own in registers.
    double nu = 0.0;
    if (!readers.wavenumber(text, nu)) [[unlikely]] {
      double general = 0.0;
      if (!readWavenumberOrFail(text, general, run)) break;
      nu = general;
    }
    if (nu > upper) {
      run.end = RunEnd::AboveRange;
      break;
    }
    if (nu < previous) [[unlikely]]
      noteDescent(run, index, nu);
    previous = nu;
    if (nu < lower) continue;

    int molecule = 0;
    if (!tryReadDigitBeforeLineEnd(text + record::kMolecule - 1, molecule)) [[unlikely]] {
      int general = 0;
      if (!readMoleculeOrFail(text, general, run)) break;
      molecule = general;
    }
    if (static_cast<unsigned>(molecule) > 9 || !bounds.taken[molecule]) continue;

    double value = 0.0;
    if (!readers.value(text, value)) [[unlikely]] {
      double general = 0.0;
      if (!readValueOrFail(text, request.quantity, general, run)) break;
      value = general;
    }
    ScanPoint point{nu, value * scale, molecule, index};
    if constexpr (LineScaling::kReadsEnergy) {
      double energy = 0.0;
      if (!scaling.energy(text, energy)) [[unlikely]] {
        double general = 0.0;
        if (!readValueOrFail(text, ScanQuantity::Energies, general, run)) break;
        energy = general;
      }
      scaling.take(point, energy);
    }
    *next++ = point;
  }
  run.lastWavenumber = previous;
  return next;
}

// Scans count records at text into run, from its start (see scanRecords).
template <typename FieldReaders, typename LineScaling>
[[gnu::always_inline]] inline void scanRecordsWith(FieldReaders& readers, LineScaling& scaling,
                                                   const char* text, std::int64_t count,
                                                   const ScanRequest& request,
                                                   ScanRun& run) noexcept {
  run.end = RunEnd::Complete;
  run.error = nullptr;
  run.records = text;
  run.startOrder();
  ScanPoint* const points = run.points.get();
  const ScanPoint* const next =
      scanRecordsFrom(readers, scaling, text, count, request, ScanBounds(request), run, points);
  run.size = next - points;
}

}  // namespace nelvo::detail
