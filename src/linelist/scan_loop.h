#pragma once

// The scan's loop over a run of records, shared by the builds of it for
// different processors: included by each after every other header, so that
// only the loop itself takes the build's instruction set.
//
// FieldReaders gives the fast reads of a record:
//   bool wavenumber(const char* record, double& nu);
//   bool value(const char* record, double& value);  // after wavenumber() on that record
// each false for a shape it does not read (the general reader then decides).
namespace nelvo::detail {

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
template <typename FieldReaders>
[[gnu::always_inline]] inline ScanPoint* scanRecordsFrom(FieldReaders& readers, const char* text,
                                                         std::int64_t count,
                                                         const ScanRequest& request,
                                                         const ScanBounds& bounds, ScanRun& run,
                                                         ScanPoint* next) noexcept {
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
    *next++ = {nu, value * scale, molecule, index};
  }
  run.lastWavenumber = previous;
  return next;
}

// Scans count records at text into run, from its start (see scanRecords).
template <typename FieldReaders>
[[gnu::always_inline]] inline void scanRecordsWith(FieldReaders& readers, const char* text,
                                                   std::int64_t count, const ScanRequest& request,
                                                   ScanRun& run) noexcept {
  run.end = RunEnd::Complete;
  run.error = nullptr;
  run.records = text;
  run.startOrder();
  ScanPoint* const points = run.points.get();
  const ScanPoint* const next =
      scanRecordsFrom(readers, text, count, request, ScanBounds(request), run, points);
  run.size = next - points;
}

}  // namespace nelvo::detail
