// The scan of a catalogue's run of lines for processors with 256-bit integer
// instructions and fused multiply-add, for scans of intensities: a batch of
// lines is read a step at a time, each step for the whole batch before the
// next: the lines' wavenumber and intensity digits (both fields of a line
// checked and turned into integers together, as the paired scan of reduced
// records does), then their numbers four at a time, then the scan's rules line
// by line. A line's steps form a long chain of dependent instructions; done
// line by line the processor overlaps about two such chains, done step by step
// it overlaps many. Built for such processors function by function (the rest
// of the program stays portable) and chosen at run time.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "catalogue_fields.h"
#include "catalogue_layout.h"
#include "catalogue_run.h"
#include "decimal_to_double.h"
#include "fast_fields.h"
#include "fortran_number.h"
#include "line_feeds.h"
#include "paired_build.h"
#include "scan_records.h"

#if NELVO_PAIRED_FIELD_READERS
NELVO_PAIRED_BUILD_BEGIN
// After every other header: only the loop takes the instruction set.
#include "catalogue_scan_loop.h"
#include "paired_fields.h"

namespace nelvo::detail {

namespace {

// Where the paired readers find a catalogue line's wavenumber and intensity.
template <LineListForm kForm>
struct IntensityColumns {
  static constexpr const CatalogueLayout& kLayout = catalogueLayout(kForm);
  static constexpr std::size_t kWavenumberEnd = kLayout.wavenumber.last;
  static constexpr std::size_t kWavenumberLength = kLayout.wavenumber.width();
  static constexpr bool kScientific = true;
  static constexpr std::size_t kValueEnd = kLayout.intensity.last;
  static constexpr std::size_t kValueLength = kLayout.intensity.width();
  static constexpr ExponentForm kExponents =
      kLayout.dExponents ? ExponentForm::FortranWithD : ExponentForm::Fortran;
};

// The wavenumbers and intensities of a batch of lines whose fields keep the
// layouts last learnt, served to the scan's rules by the line's index in the run.
class BatchFields {
 public:
  // Reads lines [first, first + wanted) of the run at text while both their
  // fields keep the layouts the readers last learnt; returns how many it read.
  template <typename PairedReaders>
  std::int64_t read(const PairedReaders& readers, const char* text, std::size_t length,
                    std::int64_t first, std::int64_t wanted) noexcept {
    first_ = first;
    std::int64_t known = 0;
    for (const char* line = text + first * length; known < wanted; ++known, line += length) {
      FieldDigits digits;
      if (!readers.knownLayoutDigits(line, digits)) break;
      wavenumberDigits_[known] = digits.wavenumber;
      intensityDigits_[known] = digits.value;
    }
    readers.wavenumbersFrom(wavenumberDigits_, known, wavenumbers_);
    readers.valuesFrom(intensityDigits_, known, intensities_, intensityKnown_);
    return known;
  }

  [[gnu::always_inline]] bool wavenumber(std::int64_t index, const char*,
                                         double& nu) const noexcept {
    nu = wavenumbers_[index - first_];
    return true;
  }
  // False where the fast conversion left the intensity to the general reader.
  [[gnu::always_inline]] bool value(std::int64_t index, const char*, double& value) const noexcept {
    value = intensities_[index - first_];
    return intensityKnown_[index - first_];
  }

 private:
  std::int64_t first_ = 0;  // the run's index of the batch's first line
  // Set throughout: the conversions read whole groups of four.
  std::uint64_t wavenumberDigits_[kCountedLines] = {};
  std::uint64_t intensityDigits_[kCountedLines] = {};
  double wavenumbers_[kCountedLines];
  double intensities_[kCountedLines];
  bool intensityKnown_[kCountedLines];
};

// The readers of one run's scan on one thread.
template <LineListForm kForm>
struct BatchReaders {
  BatchReaders() = default;
  BatchReaders(const BatchReaders&) = delete;
  BatchReaders& operator=(const BatchReaders&) = delete;

  PairedFieldReaders<IntensityColumns<kForm>> paired;
  CatalogueFieldReaders<kForm> readers;
  LineByLineFields<kForm> lineByLine{readers, ScanQuantity::Intensities};
  BatchFields batch;
};

// Scans lines [first, end) of the run, whose line feeds were counted
// (lineFeedsCounted, as scanCatalogueLines takes it), a batch at a time of
// the lines whose fields keep the layouts last learnt.
template <LineListForm kForm>
void scanCountedLines(BatchReaders<kForm>& r, CatalogueRun& at, std::int64_t first,
                      std::int64_t end, bool lineFeedsCounted) noexcept {
  while (first < end && at.run.end == RunEnd::Complete) {
    const std::int64_t known = r.batch.read(r.paired, at.text, at.length, first, end - first);
    scanCatalogueLines(r.batch, r.readers, at, first, first + known, lineFeedsCounted);
    first += known;
    if (first == end || at.run.end != RunEnd::Complete) return;
    // A line in another layout: read on its own, its layouts learnt for the lines after it.
    r.paired.learn(at.text + first * at.length);
    scanCatalogueLines(r.lineByLine, r.readers, at, first, first + 1, lineFeedsCounted);
    ++first;
  }
}

template <LineListForm kForm>
void scanInBatches(const char* text, std::int64_t count, std::int64_t firstRecord,
                   const ScanRequest& request, ScanRun& run, const CatalogueScan& scan) noexcept {
  BatchReaders<kForm> readers;
  CatalogueRun at = startCatalogueRun(text, count, firstRecord, request, scan, run);
  for (std::int64_t first = 0; first < count && run.end == RunEnd::Complete;
       first += kCountedLines) {
    const std::int64_t end = std::min(count, first + kCountedLines);
    const bool counted = oneLineFeedEach<countLineFeedsWide>(text, first, end, at.length);
    scanCountedLines(readers, at, first, end, counted);
  }
  endCatalogueRun(at);
}

}  // namespace

void scanCatalogueRunInBatches(const char* text, std::int64_t count, std::int64_t firstRecord,
                               const ScanRequest& request, ScanRun& run,
                               const CatalogueScan& scan) noexcept {
  withCatalogueForm(scan, [&]<LineListForm kForm>() {
    scanInBatches<kForm>(text, count, firstRecord, request, run, scan);
  });
}

}  // namespace nelvo::detail

NELVO_PAIRED_BUILD_END

#else

namespace nelvo::detail {

void scanCatalogueRunInBatches(const char* text, std::int64_t count, std::int64_t firstRecord,
                               const ScanRequest& request, ScanRun& run,
                               const CatalogueScan& scan) noexcept {
  scanCatalogueRunLineByLine(text, count, firstRecord, request, run, scan);
}

}  // namespace nelvo::detail

#endif
