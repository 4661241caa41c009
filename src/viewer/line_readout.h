#pragma once

#include <array>
#include <string>
#include <string_view>

#include "linelist/catalogue_line.h"
#include "linelist/line_record.h"
#include "linelist/temperature_scaling.h"
#include "viewer/plot_quantity.h"

namespace nelvo {

// Shown where a line's record can no longer be read (the file changed or vanished).
inline constexpr std::string_view kLineDetailsUnavailable = "line details unavailable";

// The units the descriptions below name after their numbers: of wavenumbers
// and energies, of intensities, of half-widths.
inline constexpr std::array<std::string_view, 3> kReadoutUnits = {"cm-1", "cm/molecule",
                                                                  "cm-1/atm"};

// The description of one line, every number in the line lists' own form:
// "H2O 1595.123456 cm-1, S 1.234E-20 cm/molecule, E\" 123.4567 cm-1, air HW 0.07 cm-1/atm"
// (S the intensity at 296 K, E" the lower-state energy, HW the half-width).
// A molecule outside 1..kMoleculeCount is shown by its number. With intensities
// scaled to another temperature, S is given at it (4 significant digits) and at
// 296 K: "S(1000K) 3.216E-22, S(296K) 1.571E-21 cm/molecule".
std::string lineDescription(const LineRecord& line, const TemperatureScaling& temperature = {});

// S(T)/S(296) of a catalogue line at temperature's kelvin, the factor a scan
// of intensities at it applies: with its isotopologue's partition sums; 1 when
// there are none for it or nothing is scaled.
double catalogueTemperatureFactor(const CatalogueLine& line, const TemperatureScaling& temperature);

// The description of a catalogue line: its isotopologue by formula (the
// molecule by its label when the table does not know it), then as
// lineDescription, then the global and the local quanta, each as
// "upper <- lower" with runs of spaces made single, a pair left out when both
// are blank:
// "H2(16O) 2041.28836 cm-1, S 1.571E-21 cm/molecule, E\" 1059.8353 cm-1,
//  air HW 0.052 cm-1/atm, 0 1 0 <- 0 0 0, 8 6 3 <- 7 5 2".
std::string catalogueLineDescription(const CatalogueLine& line,
                                     const TemperatureScaling& temperature = {});

// The cursor's place away from lines: its wavenumber and the left axis's value
// there, the value in cm/molecule for intensities and cm-1 for energies:
// "1595.123 cm-1, 1.2E-20 cm/molecule". Numbers are written with 7 significant
// digits at most, enough to read the chart by.
std::string cursorDescription(double wavenumber, double value, PlotQuantity quantity);

}  // namespace nelvo
