#include "plot_selection.h"

#include <optional>

#include "linelist/isotopologues.h"
#include "linelist/number_text.h"
#include "linelist/temperature_scaling.h"
#include "order_notice.h"
#include "tool_errors.h"

namespace nelvo::cli {

namespace {

// A comma-separated list of molecule names; the empty list ticks none.
MoleculeSelection parseMolecules(const std::string& list) {
  MoleculeSelection ticked{};
  if (list.empty()) return ticked;
  std::size_t start = 0;
  for (bool more = true; more;) {
    std::size_t end = list.find(',', start);
    more = end != std::string::npos;
    if (!more) end = list.size();
    const std::string name = list.substr(start, end - start);
    const std::optional<int> molecule = moleculeNumberOf(name);
    if (!molecule || *molecule > kMaxMoleculeNumber) {
      throw UsageError("unknown molecule '" + name + "' (use H2O, CO2, O3, CO, CH4, ...)");
    }
    ticked[static_cast<std::size_t>(*molecule - 1)] = true;
    start = end + 1;
  }
  return ticked;
}

constexpr const char* kAllFields = "all";

ScanQuantity parseQuantity(const std::string& name) {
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

ScanRequest selectionFromCommandLine(const CommandLine& line, const std::string& path) {
  ScanRequest request;
  request.ticked = {true, true, true};
  if (const std::string* molecules = line.value("--molecules")) {
    request.ticked = parseMolecules(*molecules);
  }
  if (const std::string* quantity = line.value("--quantity")) {
    request.quantity = parseQuantity(*quantity);
  }
  if (const std::string* kelvin = line.value("--temperature")) {
    const double temperature = readFloat(*kelvin);
    try {
      request.temperature = temperatureScaling(temperature, request.ticked);
    } catch (const TemperatureError& error) {
      throw UsageError(std::string("--temperature: ") + error.what());
    }
  }
  const std::string* from = line.value("--from");
  const std::string* to = line.value("--to");
  if (from) request.lower = wavenumberOption("--from", *from);
  if (to) request.upper = wavenumberOption("--to", *to);
  if (!from || !to) {
    LineListRange range;
    aboutFile(path, [&] { readRange(path, range); });
    tellLinesOutOfOrder(range.outOfOrderAfter);
    if (!from) request.lower = range.nu1;
    if (!to) request.upper = range.nu2;
  }
  return request;
}

bool wantsAllFields(const CommandLine& line) {
  const std::string* quantity = line.value("--quantity");
  return quantity && *quantity == kAllFields;
}

}  // namespace nelvo::cli
