/*
 * Answers lookups on the built-in isotopologue table by scanning it from the start on each call,
 * so when several rows match, the first one is returned. Code characters are first turned into
 * isotopologue numbers and then matched together with the molecule number like any other pair.
 */
#include "isotopologues.h"

#include "isotopologue_table.h"

namespace nelvo {

std::span<const IsotopologueEntry> isotopologueEntries() {
  return detail::isotopologueTable();
}

std::optional<std::string_view> moleculeNameOf(int molecule) {
  for (const IsotopologueEntry& entry : isotopologueEntries()) {
    if (entry.molecule == molecule) return entry.moleculeName;
  }
  return std::nullopt;
}

std::optional<int> moleculeNumberOf(std::string_view name) {
  for (const IsotopologueEntry& entry : isotopologueEntries()) {
    if (entry.moleculeName == name) return entry.molecule;
  }
  return std::nullopt;
}

std::optional<int> isotopologueNumberOfCode(char code) {
  if (code >= '1' && code <= '9') return code - '0';
  if (code == '0') return 10;
  // Letters continue after '0' (10), so 'A' is 11 and 'Z' is 11 + 25 = 36; lowercase letters are
  // not codes.
  if (code >= 'A' && code <= 'Z') return 11 + (code - 'A');
  return std::nullopt;
}

const IsotopologueEntry* findIsotopologue(Isotopologue isotopologue) {
  for (const IsotopologueEntry& entry : isotopologueEntries()) {
    if (entry.molecule == isotopologue.molecule && entry.number == isotopologue.number) {
      return &entry;
    }
  }
  return nullptr;
}

const IsotopologueEntry* findIsotopologueByCode(int molecule, char code) {
  const std::optional<int> number = isotopologueNumberOfCode(code);
  // A character that stands for no number gives null without scanning the table.
  return number ? findIsotopologue({molecule, *number}) : nullptr;
}

const IsotopologueEntry* findIsotopologueByFormula(std::string_view formula) {
  for (const IsotopologueEntry& entry : isotopologueEntries()) {
    if (entry.formula == formula) return &entry;
  }
  return nullptr;
}

}  // namespace nelvo
