// scanRecords for processors with 256-bit integer instructions and fused
// multiply-add: a record's wavenumber and its value (intensity or energy) are
// checked and turned into integers together, one field in each 128-bit half.
// Built for such processors function by function (the rest of the program
// stays portable) and chosen at run time.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "batch_line_factors.h"
#include "decimal_to_double.h"
#include "fast_fields.h"
#include "general_field_readers.h"
#include "molecule.h"
#include "paired_build.h"
#include "record_format.h"
#include "scan_records.h"

#if NELVO_PAIRED_FIELD_READERS
NELVO_PAIRED_BUILD_BEGIN
// After every other header: only the loop takes the instruction set.
#include "paired_fields.h"
#include "scan_loop.h"

namespace nelvo::detail {

namespace {

// Where the paired readers find a reduced record's wavenumber and the request's value.
template <ScanQuantity kQuantity>
struct RecordColumns {
  static constexpr std::size_t kWavenumberEnd = record::kWavenumberLast;
  static constexpr std::size_t kWavenumberLength =
      record::kWavenumberLast - record::kWavenumberFirst + 1;
  static constexpr bool kScientific = kQuantity == ScanQuantity::Intensities;
  static constexpr std::size_t kValueEnd =
      kScientific ? record::kIntensityLast : record::kEnergyLast;
  static constexpr std::size_t kValueLength =
      kScientific ? record::kIntensityLast - record::kIntensityFirst + 1
                  : record::kEnergyLast - record::kEnergyFirst + 1;
  static constexpr ExponentForm kExponents = ExponentForm::Letter;
};

constexpr std::size_t kEnergyEnd = record::kEnergyLast;
constexpr unsigned kEnergyLanes = fieldLanes(record::kEnergyLast - record::kEnergyFirst + 1);

// Reads the lower-state energy of records whose energy field keeps the layout
// last learnt, as RightAlignedFieldReader reads it (leading spaces as zeros),
// for the conversion of a batch's energies four at a time. One object serves
// one run on one thread.
//
// A space in a digit lane of the layout is read as a zero ('0' is ' ' with bit
// 4 set). That gives the leading spaces as withLeadingZeros() does where they
// are a run from the field's first lane that stops before its last digit lane;
// a field with any other space in a digit lane (which withLeadingZeros() leaves
// a space) is refused.
class EnergyDigitsReader {
 public:
  EnergyDigitsReader() {
    char zero[kEnergyEnd];
    std::fill_n(zero, kEnergyEnd, ' ');
    zero[kEnergyEnd - 1] = '0';
    learn(zero);
  }

  // The energies' digits of the first count records at text (two 8-digit
  // integers each, as fixedPointFrom() takes them), four or two records at a
  // time, up to the first record in another layout or with a field of spaces
  // alone: returns how many were read.
  std::int64_t digitsOf(const char* text, std::int64_t count,
                        std::uint64_t* digits) const noexcept {
    std::int64_t read = wide_ ? wideEnergyDigits(text, count, layout_, digits) : 0;
    for (; read + 2 <= count; read += 2) {
      const char* const first = text + read * record::kLength + kEnergyEnd - 16;
      const __m256i bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(loadField(first)),
                                                    loadField(first + record::kLength), 1);
      const __m256i spaces = _mm256_and_si256(_mm256_cmpeq_epi8(bytes, kSpaces), digitLanes_);
      const __m256i values =
          _mm256_sub_epi8(_mm256_or_si256(bytes, _mm256_and_si256(spaces, kSpaceToZero)), offset_);
      const __m256i fits = _mm256_cmpeq_epi8(_mm256_max_epu8(values, limit_), limit_);
      // Each record's spaces in a 32-bit half of their own, so that a carry stays in it.
      const auto spaced = static_cast<std::uint32_t>(_mm256_movemask_epi8(spaces));
      const std::uint64_t halves = (spaced & 0xFFFFu) | (std::uint64_t{spaced >> 16} << 32);
      if (((halves + kFirstLanes) & (halves | pastDigits_)) != 0 ||
          static_cast<std::uint32_t>(_mm256_movemask_epi8(fits)) != 0xFFFFFFFFu) {
        break;
      }
      const HalvesDigits both = halvesDigits(values, gather_);
      digits[read] = both.low;
      digits[read + 1] = both.high;
    }
    for (; read < count; ++read) {
      if (!knownLayoutDigits(text + read * record::kLength, digits[read])) break;
    }
    return read;
  }

  // Learns the layout of record's energy field where it has another that is read fast.
  void learn(const char* record) {
    __m128i bytes;
    HalfLayout layout;
    if (!withLeadingZeros(record, bytes) || !learnFixedPoint(bytes, kEnergyLanes, layout)) return;
    divisor_ = kExactPowersOfTen[-layout.scale];
    offset_ = both(layout.offset);
    limit_ = both(layout.limit);
    gather_ = both(layout.gather);
    const __m128i digitLanes = _mm_cmpeq_epi8(layout.limit, _mm_set1_epi8(9));
    digitLanes_ = both(digitLanes);
    const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(digitLanes));
    const std::uint64_t past = 2u << (31 - std::countl_zero(lanes));
    pastDigits_ = past | (past << 32);
    store(layout.offset, layout_.offset);
    store(layout.limit, layout_.limit);
    store(layout.gather, layout_.gather);
    store(digitLanes, layout_.digitLanes);
    layout_.pastDigits = static_cast<std::uint32_t>(past);
  }

  double divisor() const noexcept { return divisor_; }

 private:
  static constexpr std::uint64_t kFirstLane = 1u << (16 - (kEnergyEnd - record::kEnergyFirst + 1));
  static constexpr std::uint64_t kFirstLanes = kFirstLane | (kFirstLane << 32);

  static __m128i loadField(const char* first) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
  }

  static __m256i both(__m128i half) { return _mm256_broadcastsi128_si256(half); }

  static void store(__m128i lanes, std::uint8_t (&to)[16]) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), lanes);
  }

  static __m128i low(__m256i lanes) { return _mm256_castsi256_si128(lanes); }

  // digitsOf() of one record: false, with nothing set, when it stops there.
  [[gnu::always_inline]] bool knownLayoutDigits(const char* record,
                                                std::uint64_t& digits) const noexcept {
    const __m128i bytes = loadField(record + kEnergyEnd - 16);
    const __m128i spaces = _mm_and_si128(_mm_cmpeq_epi8(bytes, low(kSpaces)), low(digitLanes_));
    const __m128i values =
        _mm_sub_epi8(_mm_or_si128(bytes, _mm_and_si128(spaces, low(kSpaceToZero))), low(offset_));
    const __m128i fits = _mm_cmpeq_epi8(_mm_max_epu8(values, low(limit_)), low(limit_));
    // The spaces' run from the first lane: adding that lane's bit carries through
    // it alone, to a lane that holds no space and is not past the last digit lane.
    const std::uint64_t spaced = static_cast<unsigned>(_mm_movemask_epi8(spaces));
    if (((spaced + kFirstLane) & (spaced | (pastDigits_ & 0xFFFFFFFFu))) != 0 ||
        _mm_movemask_epi8(fits) != 0xFFFF) {
      return false;
    }
    digits = static_cast<std::uint64_t>(
        _mm_cvtsi128_si64(halfDigits(_mm_shuffle_epi8(values, low(gather_)))));
    return true;
  }

  // The 16 bytes that end with the energy field, its leading spaces turned into
  // zeros; false for a field of spaces alone.
  static bool withLeadingZeros(const char* record, __m128i& bytes) {
    bytes = loadField(record + kEnergyEnd - 16);
    const unsigned spaces =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))) &
        kEnergyLanes;
    // The run of spaces from the field's first lane on: the bits a carry from that
    // lane's bit passes through.
    const unsigned leading = ((spaces + kFirstLane) ^ spaces) & spaces;
    if (leading == kEnergyLanes) return false;
    bytes = _mm_add_epi8(bytes, _mm_and_si128(lanesOf(leading), _mm_set1_epi8('0' - ' ')));
    return true;
  }

  // Kept in memory rather than made in the loops, where registers run short.
  const __m256i kSpaces = _mm256_set1_epi8(' ');
  const __m256i kSpaceToZero = _mm256_set1_epi8('0' - ' ');
  // The layout last learnt (HalfLayout's), in each 128-bit half.
  __m256i offset_ = _mm256_setzero_si256();
  __m256i limit_ = _mm256_setzero_si256();
  __m256i gather_ = _mm256_setzero_si256();
  __m256i digitLanes_ = _mm256_setzero_si256();  // 0xFF in the layout's digit lanes
  // In each 32-bit half, the bit of the lane after the layout's last digit lane.
  std::uint64_t pastDigits_ = 0;
  EnergyFieldLayout layout_{};  // the same for the four-record reader
  const bool wide_ = wideBuildsChosen();
  double divisor_ = 1.0;
};

// Records whose fields keep the layouts last learnt (the usual case: a
// catalogue's columns rarely change shape) are read a batch at a time, each
// step for the whole batch before the next: their digits, then their numbers,
// then the scan's rules. A record's steps form a long chain of dependent
// instructions; done record by record the processor overlaps about two such
// chains, done step by step it overlaps many.
constexpr std::int64_t kBatchRecords = 64;

// The fast reads of the scan's loop, served from a batch's numbers in record order.
struct BatchedFields {
  double wavenumbers[kBatchRecords];
  double values[kBatchRecords];
  bool valueKnown[kBatchRecords];  // false: the general reader decides the value
  std::int64_t next = 0;           // the record whose wavenumber is read next

  [[gnu::always_inline]] bool wavenumber(const char*, double& nu) noexcept {
    nu = wavenumbers[next++];
    return true;
  }
  [[gnu::always_inline]] bool value(const char*, double& value) noexcept {
    value = values[next - 1];
    return valueKnown[next - 1];
  }
};

// Scales each taken line of a batch by the temperature's factor from the one
// worked out for its record (batch_line_factors.h), the factors but for the
// partition ratios of a batch's records. (Apart from the batch's fields, so that
// the scan's loop keeps those in registers.)
class ScaledFromBatch {
 public:
  static constexpr bool kReadsEnergy = true;
  explicit ScaledFromBatch(const TemperatureScaling& scaling)
      : ratio_(scaling.partitionRatio.data()) {}
  // The factors of the batch whose first record has index `first` in the run.
  void startBatch(std::uint32_t first) noexcept { first_ = first; }
  double* factors() noexcept { return factors_; }
  // The factors hold the energy's share: nothing to read.
  [[gnu::always_inline]] bool energy(const char*, double&) const noexcept { return true; }
  [[gnu::always_inline]] void take(ScanPoint& point, double) const noexcept {
    point.y *= ratio_[point.molecule] * factors_[point.record - first_];
  }

 private:
  const double* ratio_;
  std::uint32_t first_ = 0;
  // Set only for batches that reach the range.
  double factors_[kBatchRecords];
};

// The scan's parts that read energies only when a scan scales intensities: the
// reader of a batch's energy digits, the scaling of a batch's lines and that of
// a record read on its own.
template <bool kScaled>
struct EnergyParts {
  using Reader = EnergyDigitsReader;
  using BatchScaling = ScaledFromBatch;
  using RecordScaling = ScaledLineByLine;
};
template <>
struct EnergyParts<false> {
  struct Reader {};
  struct BatchScaling : Unscaled {
    explicit BatchScaling(const TemperatureScaling&) {}
  };
  struct RecordScaling : Unscaled {
    explicit RecordScaling(const TemperatureScaling&) {}
  };
};

// Whether a line of the batch's first count records can be taken (the
// factors are worked out only then): a wavenumber at or above the range's
// lower end.
bool reachesRange(const double* wavenumbers, std::int64_t count, double lower) noexcept {
  __m256d highest = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
  std::int64_t i = 0;
  for (; i + 4 <= count; i += 4) highest = _mm256_max_pd(highest, _mm256_loadu_pd(wavenumbers + i));
  if (_mm256_movemask_pd(_mm256_cmp_pd(highest, _mm256_set1_pd(lower), _CMP_GE_OQ)) != 0) {
    return true;
  }
  for (; i < count; ++i) {
    if (wavenumbers[i] >= lower) return true;
  }
  return false;
}

// Asks for the records of the batch after the next one (about 6 KB on), a
// request per cache line, up to end. The file's pages are mapped anew for each
// scan and lie anywhere in memory; the processor's own prefetching stops at
// each page's end, so without this the first records of each page wait for its
// translation and its lines. Two batches ahead gives both time to arrive.
[[gnu::always_inline]] inline void prefetchBatchAfterNext(const char* batch,
                                                          const char* end) noexcept {
  constexpr std::ptrdiff_t kBatchBytes = kBatchRecords * record::kLength;
  if (end - batch <= 2 * kBatchBytes) return;
  const char* const ahead = batch + 2 * kBatchBytes;
  const std::ptrdiff_t bytes = std::min(kBatchBytes, end - ahead);
  for (std::ptrdiff_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(ahead + offset);
}

template <ScanQuantity kQuantity, bool kScaled>
void scanInBatches(const char* text, std::int64_t count, const ScanRequest& request,
                   ScanRun& run) noexcept {
  PairedFieldReaders<RecordColumns<kQuantity>> readers;
  typename EnergyParts<kScaled>::Reader energyReader;
  typename EnergyParts<kScaled>::RecordScaling scaling(request.temperature);
  const ScanBounds bounds(request);
  run.end = RunEnd::Complete;
  run.error = nullptr;
  run.records = text;
  run.startOrder();
  ScanPoint* const points = run.points.get();
  ScanPoint* next = points;
  // Set throughout: the conversions read whole groups of four.
  std::uint64_t wavenumberDigits[kBatchRecords] = {};
  std::uint64_t valueDigits[kBatchRecords] = {};
  std::uint64_t energyDigits[kBatchRecords] = {};
  BatchedFields fields;
  typename EnergyParts<kScaled>::BatchScaling batchScaling(request.temperature);
  const BatchLineFactors lineFactors = kScaled ? widestBatchLineFactors() : nullptr;

  for (const char* const end = text + count * record::kLength;
       text != end && run.end == RunEnd::Complete;) {
    const std::int64_t wanted =
        std::min<std::int64_t>(kBatchRecords, (end - text) / std::int64_t{record::kLength});
    prefetchBatchAfterNext(text, end);
    std::int64_t known = 0;
    while (known < wanted) {
      FieldDigits digits;
      if (!readers.knownLayoutDigits(text + known * record::kLength, digits)) break;
      wavenumberDigits[known] = digits.wavenumber;
      valueDigits[known] = digits.value;
      ++known;
    }
    readers.wavenumbersFrom(wavenumberDigits, known, fields.wavenumbers);
    readers.valuesFrom(valueDigits, known, fields.values, fields.valueKnown);
    if constexpr (kScaled) {
      // Only a batch that reaches the range needs its energies: their digits are
      // read then, and a record in another layout ends the batch.
      if (reachesRange(fields.wavenumbers, known, bounds.lower)) {
        known = energyReader.digitsOf(text, known, energyDigits);
        batchScaling.startBatch(
            static_cast<std::uint32_t>((text - run.records) / std::ptrdiff_t{record::kLength}));
        lineFactors(request.temperature, fields.wavenumbers, energyDigits, energyReader.divisor(),
                    known, batchScaling.factors());
      }
    }
    fields.next = 0;
    next = scanRecordsFrom(fields, batchScaling, text, known, request, bounds, run, next);
    text += known * record::kLength;
    if (known < wanted && run.end == RunEnd::Complete) {
      // A record in another layout: read on its own, which learns the layout.
      if constexpr (kScaled) energyReader.learn(text);
      next = scanRecordsFrom(readers, scaling, text, 1, request, bounds, run, next);
      text += record::kLength;
    }
  }
  run.size = next - points;
}

}  // namespace

void scanRecordsPaired(const char* text, std::int64_t count, const ScanRequest& request,
                       ScanRun& run) noexcept {
  if (scalesIntensities(request)) {
    scanInBatches<ScanQuantity::Intensities, true>(text, count, request, run);
  } else if (request.quantity == ScanQuantity::Intensities) {
    scanInBatches<ScanQuantity::Intensities, false>(text, count, request, run);
  } else {
    scanInBatches<ScanQuantity::Energies, false>(text, count, request, run);
  }
}

}  // namespace nelvo::detail

NELVO_PAIRED_BUILD_END

namespace nelvo::detail {

bool pairedFieldReadersAvailable() noexcept {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

}  // namespace nelvo::detail

#else

namespace nelvo::detail {

void scanRecordsPaired(const char* text, std::int64_t count, const ScanRequest& request,
                       ScanRun& run) noexcept {
  scanRecordsPortable(text, count, request, run);
}

bool pairedFieldReadersAvailable() noexcept {
  return false;
}

}  // namespace nelvo::detail

#endif
