/*
 * Turns the command's options into a ScanRequest, reading the file only for what the options leave
 * out. The order of the steps matters: --isotopologues ticks its molecules first, and --molecules,
 * when also given, replaces that ticking. The temperature is then checked against the ticking as
 * it stands, and a missing bound comes from the file's range. Bad option values become UsageError
 * or OptionValueError, and errors about the file pass through aboutFile with the path.
 */
#include "plot_selection.h"

#include <optional>

#include "linelist/catalogue_scan.h"
#include "linelist/isotopologues.h"
#include "linelist/number_text.h"
#include "linelist/record_file.h"
#include "linelist/temperature_scaling.h"
#include "order_notice.h"
#include "tool_errors.h"

namespace nelvo::cli {

namespace {

// The items of a comma-separated list, empty ones included.
std::vector<std::string> commaSeparated(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // The loop runs once past the last comma, so "a,b," yields "a", "b" and "", and an empty string
  // yields one empty item.
  for (bool more = true; more;) {
    std::size_t end = list.find(',', start);
    more = end != std::string::npos;
    if (!more) end = list.size();
    items.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// A comma-separated list of molecule names; the empty list ticks none.
MoleculeSelection parseMolecules(const std::string& list) {
  MoleculeSelection ticked{};
  // Without this return the empty list would yield one empty name and fail as an unknown molecule.
  if (list.empty()) return ticked;
  for (const std::string& name : commaSeparated(list)) {
    const std::optional<int> molecule = moleculeNumberOf(name);
    // A name the table knows but numbered above kMaxMoleculeNumber is refused like an unknown one.
    if (!molecule || *molecule > kMaxMoleculeNumber) {
      throw UsageError("unknown molecule '" + name + "' (use H2O, CO2, O3, CO, CH4, ...)");
    }
    // Naming a molecule twice ticks the same entry again.
    ticked[static_cast<std::size_t>(*molecule - 1)] = true;
  }
  return ticked;
}

// A comma-separated list of isotopologues, by formula or MOLECULE/NUMBER.
std::vector<Isotopologue> parseIsotopologues(const std::string& list) {
  std::vector<Isotopologue> kept;
  for (const std::string& name : commaSeparated(list)) {
    // A formula is tried first; only when it is not found is the name read as MOLECULE/NUMBER, so
    // "1/2" looks up molecule 1, number 2.
    const IsotopologueEntry* entry = findIsotopologueByFormula(name);
    const std::size_t slash = name.find('/');
    int molecule = 0;
    int number = 0;
    if (entry == nullptr && slash != std::string::npos &&
        tryReadInteger(name.substr(0, slash), molecule) &&
        tryReadInteger(name.substr(slash + 1), number)) {
      entry = findIsotopologue({molecule, number});
    }
    if (entry == nullptr) {
      throw UsageError("unknown isotopologue '" + name +
                       "' (use formulas as H2(18O), or MOLECULE/NUMBER as 1/2)");
    }
    // Duplicates are kept as given.
    kept.push_back({entry->molecule, entry->number});
  }
  return kept;
}

constexpr const char* kAllFields = "all";

ScanQuantity parseQuantity(const std::string& name) {
  // "all" scans as intensities; wantsAllFields tells the two apart.
  if (name == "intensities" || name == kAllFields) return ScanQuantity::Intensities;
  if (name == "energies") return ScanQuantity::Energies;
  throw UsageError("unknown quantity '" + name + "' (use intensities or energies)");
}

// The number an option's value gives, read as a line list's numbers are read.
double wavenumberOption(const char* option, const std::string& value) {
  double number = 0;
  if (!tryReadFloat(value, number)) throw OptionValueError(option, value, "is not a number");
  return number;
}

}  // namespace

std::optional<LineListForm> formOption(const CommandLine& line) {
  const std::string* form = line.value("--form");
  if (form == nullptr) return std::nullopt;
  const std::optional<LineListForm> named = lineListFormNamed(*form);
  if (!named) throw UsageError("--form takes reduced, 160 or 252");
  return named;
}

LineListShape shapeOf(const std::string& path, std::optional<LineListForm> form) {
  // A RecordFile is opened just for this lookup, and aboutFile ties its errors to the path.
  return aboutFile(path, [&] {
    const RecordFile file(path);
    return lineListShapeOf(file, path, form);
  });
}

ScanRequest selectionFromCommandLine(const CommandLine& line, const std::string& path) {
  ScanRequest request;
  // Without --isotopologues or --molecules, the first three molecules are ticked.
  request.ticked = {true, true, true};
  request.form = formOption(line);
  if (const std::string* isotopologues = line.value("--isotopologues")) {
    request.isotopologues = parseIsotopologues(*isotopologues);
    // The ticking is rebuilt from the kept isotopologues, so only their molecules stay ticked.
    request.ticked = {};
    for (const Isotopologue& kept : request.isotopologues) {
      request.ticked[static_cast<std::size_t>(kept.molecule - 1)] = true;
    }
  }
  if (const std::string* molecules = line.value("--molecules")) {
    // This overrides the ticking from --isotopologues, while the isotopologue list itself stays in
    // the request.
    request.ticked = parseMolecules(*molecules);
  }
  if (const std::string* quantity = line.value("--quantity")) {
    request.quantity = parseQuantity(*quantity);
  }
  if (const std::string* kelvin = line.value("--temperature")) {
    // This read is outside the try, so a value that is not a number keeps its own error rather
    // than becoming a UsageError.
    const double temperature = readFloat(*kelvin);
    try {
      request.temperature = temperatureScaling(temperature, request.ticked);
      // The file's shape is read for this check only when the temperature differs from the
      // reference.
      if (temperature != kReferenceKelvin && shapeOf(path, request.form).isCatalogue()) {
        checkCatalogueTemperature(temperature, request.ticked, request.isotopologues);
      }
    } catch (const TemperatureError& error) {
      // The partition-sum limit is reported as a usage error prefixed with the option's name.
      throw UsageError(std::string("--temperature: ") + error.what());
    }
  }
  const std::string* from = line.value("--from");
  const std::string* to = line.value("--to");
  if (from) request.lower = wavenumberOption("--from", *from);
  if (to) request.upper = wavenumberOption("--to", *to);
  // The file's range is read only when a bound is missing, and that read also reports lines out of
  // order.
  if (!from || !to) {
    LineListRange range;
    aboutFile(path, [&] { readRange(path, range, request.form); });
    tellLinesOutOfOrder(range.outOfOrderAfter);
    if (!from) request.lower = range.nu1;
    if (!to) request.upper = range.nu2;
  }
  return request;
}

bool wantsAllFields(const CommandLine& line) {
  const std::string* quantity = line.value("--quantity");
  // Only the exact value "all" asks for every field.
  return quantity && *quantity == kAllFields;
}

}  // namespace nelvo::cli
