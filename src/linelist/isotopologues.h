#pragma once

#include <optional>
#include <span>
#include <string_view>

// The molecules and isotopologues of the line catalogues, from the table built
// into the program (data/reference/isotopologues.csv names its source).
namespace nelvo {

// The highest molecule number a line list can hold: two columns in the
// 160-column form.
inline constexpr int kMaxMoleculeNumber = 99;

// An isotopologue: the molecule's number and its own number within it, as the
// catalogues number them (1/1 is the principal isotopologue of H2O).
struct Isotopologue {
  int molecule = 1;
  int number = 1;
  friend bool operator==(const Isotopologue&, const Isotopologue&) = default;
};

// What the table says of one isotopologue.
struct IsotopologueEntry {
  int molecule;
  int number;
  char code;                      // its one character in the 160-column form
  std::string_view formula;       // "H2(16O)", "(12C)(16O)2", ...
  std::string_view moleculeName;  // "H2O", "CO", "NOp", ... as the file spells it
  double abundance;               // natural abundance, 0..1
  double mass;                    // molar mass, g/mol
};

// Every isotopologue of the table, by molecule number, then by number.
std::span<const IsotopologueEntry> isotopologueEntries();

// The name of molecule `molecule` ("CH4" for 6); none for a number the table
// does not hold.
std::optional<std::string_view> moleculeNameOf(int molecule);

// The number of the molecule named exactly `name` (case and all: "CO" is 5);
// none for a name the table does not hold.
std::optional<int> moleculeNumberOf(std::string_view name);

// The isotopologue number a 160-column code character stands for: '1'..'9'
// are 1..9, '0' is 10, 'A' 11, 'B' 12 and so on to 'Z'; none for any other.
std::optional<int> isotopologueNumberOfCode(char code);

// The table's entry of isotopologue, or of the isotopologue of molecule with
// 160-column code `code`; null when the table has none.
const IsotopologueEntry* findIsotopologue(Isotopologue isotopologue);
const IsotopologueEntry* findIsotopologueByCode(int molecule, char code);

// The isotopologue whose formula is exactly `formula` ("H2(18O)"); none when no
// entry has it.
const IsotopologueEntry* findIsotopologueByFormula(std::string_view formula);

}  // namespace nelvo
