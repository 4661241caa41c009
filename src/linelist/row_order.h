#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "lines_in_view.h"

// Sorting the rows of a view by a column: an index sort, the records
// themselves never move.
namespace nelvo {

// The key a column sorts by, read from one record's bytes; k is the record's
// number in the file from 0, which its errors name. Called on several threads
// at once. May throw (a field that is not a number).
using RecordKey = std::function<double(std::string_view record, std::int64_t k)>;

enum class SortDirection { Ascending, Descending };

// The rows of view (in file order) ordered by key, ascending or descending;
// rows of equal keys keep file order, that is wavenumber order, either way.
// Reads the keys in blocks on two threads (where the machine has a second
// processor), sorts each half and merges them. progress counts two units per
// row (reading its key, then sorting it); a set progress.cancel ends the sort
// with Cancelled. Throws what key throws, and FileError where the file no
// longer holds a record.
LinesInView sortedRows(const MappedRecords& records, const LinesInView& view, const RecordKey& key,
                       SortDirection direction, WorkProgress& progress);

}  // namespace nelvo
