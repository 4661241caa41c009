#pragma once

// The rules of a catalogue scan over a run's lines, shared by the builds of
// it for different processors: included by each after every other header
// (catalogue_run.h, catalogue_fields.h, fortran_number.h, line_feeds.h,
// <algorithm>, <cstring> among them), so that only the loop takes the build's
// instruction set; each build has its own copy (an unnamed namespace).
namespace nelvo::detail {

namespace {

// Lines whose line feeds are counted at once before they are scanned.
constexpr std::int64_t kCountedLines = 64;

// How far ahead of the line being scanned its later lines are asked for from
// memory: a batch of counted lines, so that they arrive while the lines
// between are scanned rather than when the count of line feeds reaches them
// (which would then wait for each of them).
constexpr std::int64_t kPrefetchedLines = kCountedLines;

// Whether each of lines [first, end) at text has one line feed, at its end:
// none inside a line, which spares a search through each one. The line feeds
// are counted by kCount (countLineFeeds or countLineFeedsWide).
template <std::size_t (*kCount)(const char*, std::size_t) noexcept>
[[gnu::always_inline]] inline bool oneLineFeedEach(const char* text, std::int64_t first,
                                                   std::int64_t end, std::size_t length) noexcept {
  bool each = kCount(text + first * length, static_cast<std::size_t>(end - first) * length) ==
              static_cast<std::size_t>(end - first);
  for (std::int64_t index = first; index < end; ++index) {
    each &= text[(index + 1) * length - 1] == '\n';
  }
  return each;
}

// The molecule number of a line, quickly for the usual right-aligned digits.
[[gnu::always_inline]] inline bool readMolecule(const CatalogueField& field, const char* line,
                                                int& molecule) noexcept {
  const char* const last = line + field.last - 1;
  const char* const first = line + field.first - 1;
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
  if (digit(*last)) {
    if (*(last - 1) == ' ' && (last - 1 == first || *(last - 2) == ' ')) {
      molecule = *last - '0';
      return true;
    }
    if (digit(*(last - 1)) && (last - 1 == first || *(last - 2) == ' ')) {
      molecule = (*(last - 1) - '0') * 10 + (*last - '0');
      return true;
    }
  }
  return readFortranInteger(field.in(line), molecule);
}

// A field read by its fast reader, else by readFortranNumber.
template <typename FastRead>
[[gnu::always_inline]] inline bool readNumber(FastRead fastRead, const CatalogueLayout& layout,
                                              const CatalogueField& field, const char* line,
                                              double& value) noexcept {
  return fastRead(value) || readFortranNumber(field.in(line), layout.dExponents, value);
}

// The fast reads of each line on its own, with the field readers of its form.
template <LineListForm kForm>
class LineByLineFields {
 public:
  LineByLineFields(CatalogueFieldReaders<kForm>& readers, ScanQuantity quantity)
      : readers_(readers), intensities_(quantity == ScanQuantity::Intensities) {}

  [[gnu::always_inline]] bool wavenumber(std::int64_t, const char* line, double& nu) noexcept {
    return readers_.wavenumber(line, nu);
  }
  [[gnu::always_inline]] bool value(std::int64_t, const char* line, double& value) noexcept {
    return intensities_ ? readers_.intensity(line, value) : readers_.energy(line, value);
  }

 private:
  CatalogueFieldReaders<kForm>& readers_;
  bool intensities_;
};

// A run being scanned: its lines, the scan's constants, and what the scan has
// made of the lines so far.
struct CatalogueRun {
  const char* text;  // the run's first line
  std::size_t length;
  std::int64_t count;
  std::int64_t firstRecord;  // the file's line (from 0) of the run's first line
  const ScanRequest& request;
  const CatalogueScan& scan;
  ScanRun& run;
  ScanPoint* next;  // where the next point goes
  double previous;  // the last wavenumber read
  // The scan's temperature scaling, with the ratio of the line last scaled.
  TemperatureScaling scaling;
};

// Asks for the line kPrefetchedLines after the one at index, a request per 64
// bytes (a cache line).
[[gnu::always_inline]] inline void prefetchAhead(const CatalogueRun& at, std::int64_t index) {
  if (index + kPrefetchedLines >= at.count) return;
  const char* const ahead = at.text + (index + kPrefetchedLines) * at.length;
  for (std::size_t offset = 0; offset < at.length; offset += 64) __builtin_prefetch(ahead + offset);
}

// Scans lines [first, end) of the run by scanCatalogue's rules, the fast reads
// of their wavenumbers and values from fields (Fields::wavenumber and value,
// each false for a shape it does not read: readFortranNumber then decides),
// the others from readers. lineFeedsCounted: each of the lines has one line
// feed, at its end (oneLineFeedEach). Stops at the first line above the range
// or failing, with at.run.end saying which.
template <LineListForm kForm, typename Fields>
[[gnu::always_inline]] inline void scanCatalogueLines(Fields& fields,
                                                      CatalogueFieldReaders<kForm>& readers,
                                                      CatalogueRun& at, std::int64_t first,
                                                      std::int64_t end,
                                                      bool lineFeedsCounted) noexcept {
  constexpr const CatalogueLayout& layout = catalogueLayout(kForm);
  const ScanRequest& request = at.request;
  const CatalogueScan& scan = at.scan;
  ScanRun& run = at.run;
  const bool intensities = request.quantity == ScanQuantity::Intensities;
  const CatalogueField& valueField = intensities ? layout.intensity : layout.energy;
  const double lower = request.lower;
  const double upper = request.upper;
  const std::size_t length = at.length;
  ScanPoint* next = at.next;
  double previous = at.previous;
  for (std::int64_t index = first; index < end; ++index) {
    const char* const line = at.text + index * length;
    const std::int64_t lineNumber = at.firstRecord + index + 1;
    prefetchAhead(at, index);
    if (line[length - 1] != '\n' || (scan.crlf && line[length - 2] != '\r') ||
        (!lineFeedsCounted && std::memchr(line, '\n', length - 1) != nullptr)) [[unlikely]] {
      failCatalogueLength(scan, line, lineNumber, run);
      break;
    }
    double nu = 0.0;
    if (!readNumber([&](double& v) { return fields.wavenumber(index, line, v); }, layout,
                    layout.wavenumber, line, nu)) [[unlikely]] {
      failCatalogueField(layout.wavenumber, line, lineNumber, run);
      break;
    }
    if (nu > upper) {
      run.end = RunEnd::AboveRange;
      break;
    }
    if (nu < previous) [[unlikely]]
      noteDescent(run, static_cast<std::uint32_t>(index), nu);
    previous = nu;
    if (nu < lower) continue;

    int molecule = 0;
    if (!readMolecule(layout.molecule, line, molecule)) [[unlikely]] {
      failCatalogueField(layout.molecule, line, lineNumber, run);
      break;
    }
    if (molecule < 1 || molecule > kMaxMoleculeNumber || !scan.taken[molecule]) continue;
    int code = 0;
    if (scan.readsIsotopologue) {
      code = isotopologueCodeIndex(line[layout.isotopologue.first - 1]);
      if (scan.keepsSome && (code < 0 || !scan.kept[molecule][code])) continue;
    }

    double value = 0.0;
    if (!readNumber([&](double& v) { return fields.value(index, line, v); }, layout, valueField,
                    line, value)) [[unlikely]] {
      failCatalogueField(valueField, line, lineNumber, run);
      break;
    }
    if (request.readsEveryField && !checkEveryCatalogueField(layout, line, lineNumber, run)) break;
    ScanPoint point{nu, value * request.scale, molecule, static_cast<std::uint32_t>(index)};
    if (scan.scales) {
      double energy = 0.0;
      if (!readNumber([&](double& v) { return readers.energy(line, v); }, layout, layout.energy,
                      line, energy)) [[unlikely]] {
        failCatalogueField(layout.energy, line, lineNumber, run);
        break;
      }
      const double ratio = code >= 0 ? scan.ratio[molecule][code] : 0.0;
      if (ratio == 0.0) [[unlikely]] {
        failCatalogueIsotopologue(scan, line, molecule, lineNumber, run);
        break;
      }
      // The factor of a reduced list's line, bit for bit, with this isotopologue's sums.
      at.scaling.partitionRatio[0] = ratio;
      point.y *= at.scaling.factor(0, energy, nu);
    }
    *next++ = point;
  }
  at.next = next;
  at.previous = previous;
}

// Calls scan.template operator()<kForm>() with the scan's form (Columns160 or
// Columns252) as kForm: the forms' loops are built apart, each with its columns
// as constants.
template <typename Scan>
[[gnu::always_inline]] inline void withCatalogueForm(const CatalogueScan& scan, Scan scanOfForm) {
  if (scan.layout->form == LineListForm::Columns252) {
    scanOfForm.template operator()<LineListForm::Columns252>();
  } else {
    scanOfForm.template operator()<LineListForm::Columns160>();
  }
}

// Starts a run's scan: the run's points from its start, its order forgotten.
inline CatalogueRun startCatalogueRun(const char* text, std::int64_t count,
                                      std::int64_t firstRecord, const ScanRequest& request,
                                      const CatalogueScan& scan, ScanRun& run) noexcept {
  run.end = RunEnd::Complete;
  run.error = nullptr;
  run.records = text;
  run.startOrder();
  return {text,
          static_cast<std::size_t>(scan.lineLength),
          count,
          firstRecord,
          request,
          scan,
          run,
          run.points.get(),
          run.lastWavenumber,
          scan.scaling};
}

// Ends a run's scan: its size and its last wavenumber.
inline void endCatalogueRun(const CatalogueRun& at) noexcept {
  at.run.lastWavenumber = at.previous;
  at.run.size = at.next - at.run.points.get();
}

}  // namespace

}  // namespace nelvo::detail
