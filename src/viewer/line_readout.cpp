#include "viewer/line_readout.h"

#include <cmath>

#include "linelist/molecule.h"
#include "linelist/number_text.h"
#include "linelist/partition_sums.h"
#include "viewer/molecule_label.h"

namespace nelvo {

namespace {

// value rounded to significant digits and written in the line lists' number form.
std::string roughly(double value, int digits) {
  if (value == 0.0 || !std::isfinite(value)) return writeFloat(value);
  const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(std::fabs(value))));
  const double rounded = std::round(value * scale) / scale;
  return writeFloat(std::isfinite(rounded) ? rounded : value);
}

// The description's parts from the wavenumber to the half-width, after name;
// scaled is the intensity at the temperature's kelvin.
std::string describedLine(std::string_view name, double wavenumber, double intensity, double scaled,
                          double energy, double airHalfWidth,
                          const TemperatureScaling& temperature) {
  std::string shownIntensity = "S " + writeFloat(intensity);
  if (temperature.scales()) {
    shownIntensity = "S(" + writeFloat(temperature.kelvin) + "K) " + roughly(scaled, 4) + ", S(" +
                     writeFloat(kReferenceKelvin) + "K) " + writeFloat(intensity);
  }
  return std::string(name) + " " + writeFloat(wavenumber) + " cm-1, " + shownIntensity +
         " cm/molecule, E\" " + writeFloat(energy) + " cm-1, air HW " + writeFloat(airHalfWidth) +
         " cm-1/atm";
}

// Quanta text with each run of spaces made one space.
std::string singleSpaced(std::string_view quanta) {
  std::string text;
  for (const char c : quanta) {
    if (c == ' ' && !text.empty() && text.back() == ' ') continue;
    text += c;
  }
  return text;
}

// ", UPPER <- LOWER", or nothing when both are blank.
std::string transition(std::string_view upper, std::string_view lower) {
  if (upper.empty() && lower.empty()) return {};
  return ", " + singleSpaced(upper) + " <- " + singleSpaced(lower);
}

}  // namespace

std::string lineDescription(const LineRecord& line, const TemperatureScaling& temperature) {
  const double scaled =
      temperature.scales() && line.molecule >= 1 && line.molecule <= kMoleculeCount
          ? line.intensity * temperature.factor(line.molecule, line.energy, line.wavenumber)
          : line.intensity;
  // A reduced list keeps the three molecules; any other number is shown as it is.
  const std::string name = line.molecule >= 1 && line.molecule <= kMoleculeCount
                               ? std::string(moleculeName(line.molecule))
                               : "molecule " + std::to_string(line.molecule);
  return describedLine(name, line.wavenumber, line.intensity, scaled, line.energy,
                       line.airHalfWidth, temperature);
}

double catalogueTemperatureFactor(const CatalogueLine& line,
                                  const TemperatureScaling& temperature) {
  if (!temperature.scales() || line.isotopologue == nullptr) return 1.0;
  const Isotopologue isotopologue{line.isotopologue->molecule, line.isotopologue->number};
  const std::optional<TemperatureCover> cover = partitionSumCover(isotopologue);
  if (!cover || temperature.kelvin < cover->lowest || !(temperature.kelvin <= cover->highest)) {
    return 1.0;
  }
  // The scans' factor, with this isotopologue's partition sums in place of a molecule's.
  TemperatureScaling scaling = temperature;
  scaling.partitionRatio[0] =
      partitionSum(isotopologue, kReferenceKelvin) / partitionSum(isotopologue, temperature.kelvin);
  return scaling.factor(0, line.energy, line.wavenumber);
}

std::string catalogueLineDescription(const CatalogueLine& line,
                                     const TemperatureScaling& temperature) {
  const std::string_view name = line.isotopologue != nullptr
                                    ? line.isotopologue->formula
                                    : std::string_view(moleculeLabel(line.molecule));
  return describedLine(name, line.wavenumber, line.intensity,
                       line.intensity * catalogueTemperatureFactor(line, temperature), line.energy,
                       line.airHalfWidth, temperature) +
         transition(line.upperGlobal, line.lowerGlobal) +
         transition(line.upperLocal, line.lowerLocal);
}

std::string cursorDescription(double wavenumber, double value, PlotQuantity quantity) {
  const char* unit = quantity == PlotQuantity::Energies ? " cm-1" : " cm/molecule";
  return roughly(wavenumber, 7) + " cm-1, " + roughly(value, 7) + unit;
}

}  // namespace nelvo
