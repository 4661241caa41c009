# Writes OUTPUT, a C++ source holding the isotopologues of SOURCE (the CSV in
# data/reference: '#' comment lines, a header
# "molecule,isotopologue,code,formula,molecule_name,abundance,mass", then one
# row per isotopologue), so that the program carries the table and reads no
# file at run time.
file(STRINGS "${SOURCE}" lines)
set(rows "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "\r$" "" line "${line}")
  if(line MATCHES "^#" OR line MATCHES "^molecule," OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "," ";" cells "${line}")
  list(LENGTH cells cellCount)
  if(NOT cellCount EQUAL 7)
    message(FATAL_ERROR "${SOURCE_NAME}: a row of ${cellCount} cells, not 7: ${line}")
  endif()
  list(GET cells 0 molecule)
  list(GET cells 1 number)
  list(GET cells 2 code)
  list(GET cells 3 formula)
  list(GET cells 4 name)
  list(GET cells 5 abundance)
  list(GET cells 6 mass)
  string(APPEND rows "    {${molecule}, ${number}, '${code}', \"${formula}\", \"${name}\", ${abundance}, ${mass}},\n")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Made by isotopologue_table.cmake from ${SOURCE_NAME}; do not edit.
#include \"linelist/isotopologue_table.h\"

namespace nelvo::detail {
namespace {

const IsotopologueEntry kRows[] = {
${rows}};

}  // namespace

std::span<const IsotopologueEntry> isotopologueTable() {
  return kRows;
}

}  // namespace nelvo::detail
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
