#include "viewer/line_readout.h"

#include <cmath>

#include "linelist/molecule.h"
#include "linelist/number_text.h"

namespace nelvo {

namespace {

std::string moleculeLabel(int molecule) {
  if (molecule >= 1 && molecule <= kMoleculeCount) return std::string(moleculeName(molecule));
  return "molecule " + std::to_string(molecule);
}

// value rounded to significant digits and written in the line lists' number form.
std::string roughly(double value, int digits) {
  if (value == 0.0 || !std::isfinite(value)) return writeFloat(value);
  const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(std::fabs(value))));
  const double rounded = std::round(value * scale) / scale;
  return writeFloat(std::isfinite(rounded) ? rounded : value);
}

}  // namespace

std::string lineDescription(const LineRecord& line, const TemperatureScaling& temperature) {
  std::string intensity = "S " + writeFloat(line.intensity);
  if (temperature.scales()) {
    const double scaled =
        line.molecule >= 1 && line.molecule <= kMoleculeCount
            ? line.intensity * temperature.factor(line.molecule, line.energy, line.wavenumber)
            : line.intensity;
    intensity = "S(" + writeFloat(temperature.kelvin) + "K) " + roughly(scaled, 4) + ", S(" +
                writeFloat(kReferenceKelvin) + "K) " + writeFloat(line.intensity);
  }
  return moleculeLabel(line.molecule) + " " + writeFloat(line.wavenumber) + " cm-1, " + intensity +
         " cm/molecule, E\" " + writeFloat(line.energy) + " cm-1, air HW " +
         writeFloat(line.airHalfWidth) + " cm-1/atm";
}

std::string cursorDescription(double wavenumber, double value, PlotQuantity quantity) {
  const char* unit = quantity == PlotQuantity::Energies ? " cm-1" : " cm/molecule";
  return roughly(wavenumber, 7) + " cm-1, " + roughly(value, 7) + unit;
}

}  // namespace nelvo
