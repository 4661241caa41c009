# Writes OUTPUT, a C++ source holding the partition sums of SOURCE (the CSV in
# data/reference: '#' comment lines, a header "T_K,M/I,...", then one row per
# temperature with a blank cell where a column ends), so that the program
# carries the table and reads no file at run time. A blank cell becomes -1.
file(READ "${SOURCE}" text)
string(REGEX REPLACE "#[^\n]*\n" "" text "${text}")
string(REGEX REPLACE "\r" "" text "${text}")
string(REGEX REPLACE "\n+$" "" text "${text}")
string(FIND "${text}" "\n" headerEnd)
string(SUBSTRING "${text}" 0 ${headerEnd} header)
math(EXPR rowsStart "${headerEnd} + 1")
string(SUBSTRING "${text}" ${rowsStart} -1 rows)

string(REGEX REPLACE "^T_K," "" header "${header}")
string(REGEX MATCHALL "[0-9]+/[0-9]+" columns "${header}")
list(LENGTH columns columnCount)
string(REGEX REPLACE "([0-9]+)/([0-9]+)" "{\\1, \\2}" names "${header}")

# Blank cells: at a row's end, then between commas (twice, as the replacement
# does not overlap: ",,," needs two rounds).
string(REGEX REPLACE ",\n" ",-1\n" rows "${rows}")
string(REGEX REPLACE ",$" ",-1" rows "${rows}")
string(REPLACE ",," ",-1," rows "${rows}")
string(REPLACE ",," ",-1," rows "${rows}")
string(REGEX REPLACE "\n" ",\n    " rows "${rows}")

file(WRITE "${OUTPUT}.tmp" "// Made by partition_sum_table.cmake from ${SOURCE_NAME}; do not edit.
#include \"linelist/partition_sum_table.h\"

namespace nelvo::detail {
namespace {

const PartitionSumColumn kColumns[] = {${names}};

const double kCells[] = {
    ${rows}};

}  // namespace

const PartitionSumTable& partitionSumTable() {
  static const PartitionSumTable table{kColumns, kCells};
  return table;
}

}  // namespace nelvo::detail
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
