#pragma once

#include <cstddef>

#include "linelist/catalogue_csv_row.h"
#include "linelist/line_record.h"
#include "linelist/line_scan.h"
#include "linelist/record_format.h"
#include "linelist/shortest_double.h"
#include "seven_digits.h"

// The pieces of `nelvo lines`' CSV rows, each written at `out` (with room
// enough) and returning the end of what it wrote.
namespace nelvo::cli {

// The most bytes writePointRow() writes.
inline constexpr std::size_t kPointRowMaxLength = 2 * kShortestDoubleMaxLength + 8;

// putNumber and putMolecule, shared with the catalogue's rows, are in
// linelist/catalogue_csv_row.h.

// "wavenumber,molecule,value\n".
char* writePointRow(char* out, const ScanPoint& point) noexcept;

// Where a number stands in a record: the bytes [first, first + length).
struct RecordField {
  std::size_t first;
  std::size_t length;
};

// The field of positions first..last (1-based, inclusive, as record_format.h).
constexpr RecordField recordField(std::size_t first, std::size_t last) {
  return {first - 1, last - first + 1};
}
inline constexpr RecordField kWavenumberField =
    recordField(record::kWavenumberFirst, record::kWavenumberLast);
inline constexpr RecordField kIntensityField =
    recordField(record::kIntensityFirst, record::kIntensityLast);
inline constexpr RecordField kEnergyField = recordField(record::kEnergyFirst, record::kEnergyLast);
inline constexpr RecordField kAirHalfWidthField =
    recordField(record::kAirHalfWidthFirst, record::kAirHalfWidthLast);

// NUMBER for value, the number of field in record as read: written from the
// field's text where that gives the same text (writeFieldShortest: a plain
// decimal of up to 15 digits), else from value.
char* writeFieldNumber(char* out, const char* record, RecordField field, double value) noexcept;

// The row of writePointRow, its numbers written by writeFieldNumber: the
// point's value must be the number of the record's valueField, unscaled.
char* writeRecordRow(char* out, const ScanPoint& point, const char* record,
                     RecordField valueField) noexcept;

// The row of writePointRow for a point whose value is an intensity scaled to a
// temperature: the value written by writeSevenDigits, the wavenumber by
// writeFieldNumber from the point's record (record may be nullptr: then as
// writePointRow writes it).
char* writeScaledRow(char* out, const ScanPoint& point, const char* record) noexcept;

// The most bytes writeAllFieldsRow() writes.
inline constexpr std::size_t kAllFieldsRowMaxLength = 4 * kShortestDoubleMaxLength + 16;

// "wavenumber,molecule,intensity,energy,air_half_width\n" of the line decoded
// from record, its numbers written by writeFieldNumber; with scaledIntensity the
// line's intensity is not the record's, and is written by writeSevenDigits.
char* writeAllFieldsRow(char* out, const LineRecord& line, const char* record,
                        bool scaledIntensity) noexcept;

}  // namespace nelvo::cli
