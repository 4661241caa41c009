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

template <typename FieldReaders>
[[gnu::always_inline]] inline void scanRecordsWith(FieldReaders& readers, const char* text,
                                                   std::int64_t count, const ScanRequest& request,
                                                   ScanRun& run) noexcept {
  const double lower = request.lower;
  const double upper = request.upper;
  const double scale = request.scale;
  // Whether a line of molecule digit d is taken.
  bool taken[10] = {};
  for (int molecule = 1; molecule <= kMoleculeCount; ++molecule) {
    taken[molecule] = request.ticked[molecule - 1];
  }
  ScanPoint* const points = run.points.get();
  std::int64_t size = 0;
  run.end = RunEnd::Complete;
  run.error = nullptr;

  for (const char* const end = text + count * record::kLength; text != end;
       text += record::kLength) {
    double nu = 0.0;
    if (!readers.wavenumber(text, nu) && !readWavenumberOrFail(text, nu, run)) break;
    if (nu > upper) {
      run.end = RunEnd::AboveRange;
      break;
    }
    if (nu < lower) continue;

    int molecule = 0;
    if (!tryReadDigitBeforeLineEnd(text + record::kMolecule - 1, molecule) &&
        !readMoleculeOrFail(text, molecule, run)) {
      break;
    }
    if (static_cast<unsigned>(molecule) > 9 || !taken[molecule]) continue;

    double value = 0.0;
    if (!readers.value(text, value) && !readValueOrFail(text, request.quantity, value, run)) break;
    points[size++] = {nu, value * scale, molecule};
  }
  run.size = size;
}

}  // namespace nelvo::detail
