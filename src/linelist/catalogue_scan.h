#pragma once

#include <cstdint>

#include "line_list.h"
#include "line_list_form.h"
#include "line_scan.h"
#include "record_blocks.h"
#include "record_file.h"

// The scans of a catalogue (160- or 252-column form) read in place: the lines
// mapped and scanned as a reduced list's records are, by the same rules, with
// the fields at the form's columns and in Fortran's number forms.
namespace nelvo {

// scanLines for the catalogue file of the given shape: every line up to the
// first one above the range has its line end checked and its wavenumber read;
// a line inside the range its molecule (1..kMaxMoleculeNumber; others are
// skipped), a ticked one its isotopologue when the request keeps only some or
// scales intensities (each isotopologue by its own partition sums), then its
// value. A line of another length than the first one, or a field that is not a
// number, throws ConversionError naming the line and the field
// (catalogueLengthError, catalogueFieldError). A last line without a line end
// is read like the others when it has the form's width. The points' `record`
// indexes lines of shape.lineLength bytes.
std::int64_t scanCatalogue(const RecordFile& file, const LineListShape& shape,
                           const ScanRequest& request, PointSink& sink,
                           std::int64_t blockLines = 4096,
                           RecordBlocks::Access access = RecordBlocks::Access::Mapped);

// readRange for the catalogue file of the given shape: countLines its lines
// (a last one without a line end counted when it has the form's width), nu1
// and nu2 the wavenumbers of the first and the last; an empty file gives
// FileError "I/O error 131" after nu1 and nu2 stay 0.
void readCatalogueRange(const RecordFile& file, const LineListShape& shape, LineListRange& range);

// Checks that the partition sums cover kelvin for every isotopologue of the
// table that a scan of ticked molecules (and of isotopologues, when not
// empty) may scale; throws TemperatureError naming the first one that they do
// not cover: "4000 K is above 3500 K, the highest temperature the partition
// sums of (16O)3 cover".
void checkCatalogueTemperature(double kelvin, const MoleculeSelection& ticked,
                               const std::vector<Isotopologue>& isotopologues);

}  // namespace nelvo
