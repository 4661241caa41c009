/*
 * Builds the chart's two title lines: a fixed heading for the plotted quantity, then the ticked
 * molecules with the number of lines.
 */
#include "viewer/chart_title.h"

#include "viewer/molecule_label.h"

namespace nelvo {

std::string_view plotTitle(PlotQuantity quantity) {
  switch (quantity) {
    case PlotQuantity::Intensities:
      return "NELVO-2015: Intensities of spectral lines";
    case PlotQuantity::Energies:
      return "NELVO-2015: Low energy levels";
    case PlotQuantity::HalfWidths:
      break;
  }
  return {};
}

std::string UpdateChartTitle(const MoleculeSelection& ticked, std::int64_t n) {
  std::string title;
  // ticked is indexed from 0 while molecule numbers start at 1, hence molecule - 1.
  for (int molecule = 1; molecule <= kMaxMoleculeNumber; ++molecule) {
    if (!ticked[static_cast<std::size_t>(molecule - 1)]) continue;
    title += moleculeLabel(molecule);
    title += ' ';
  }
  title += ": ";
  title += std::to_string(n);
  title += " lines";
  return title;
}

}  // namespace nelvo
