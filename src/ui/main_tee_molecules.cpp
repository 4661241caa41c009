// The molecule boxes beyond H2O, CO2 and O3: a catalogue's census, run when it
// is opened, finds the molecules the file holds; each gets a box in the drawer
// below the three, in molecule order, and two series of its own colour.
#include <algorithm>

#include "linelist/line_list_form.h"
#include "linelist/record_file.h"
#include "main_tee.h"
#include "plot/qt_text.h"
#include "viewer/molecule_colors.h"
#include "viewer/molecule_label.h"

namespace nelvo {

namespace {

// The other molecules' boxes stand in rows of three below the three, in the
// columns of H2O, CO2 and O3; the drawer's settings move down by their rows.
constexpr int kFirstRowTop = 54;
constexpr int kRowStep = 22;
constexpr int kBoxHeight = 19;
constexpr std::array<std::pair<int, int>, 3> kColumns = {{{8, 70}, {80, 78}, {160, 82}}};

// Whether the file at path is a catalogue; a file that cannot be read is not
// (its open has failed already).
bool isCatalogue(const std::string& path) {
  try {
    const RecordFile file(path);
    return lineListShapeOf(file, path, std::nullopt).isCatalogue();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void TForm1::startMoleculeCensus() {
  if (isCatalogue(gsFname)) startScan(PlotScan::census(gsFname));
}

void TForm1::showMoleculesMet(const std::vector<int>& molecules) {
  bool added = false;
  for (const int molecule : molecules) {
    QCheckBox*& box = ChkBoxes[static_cast<std::size_t>(molecule - 1)];
    if (box) continue;
    const QString label = fromStd(moleculeLabel(molecule));
    box = new QCheckBox(label, MultiView1);
    box->setObjectName(label);
    box->setEnabled(!isScanning());
    box->show();
    Colors[static_cast<std::size_t>(molecule - 1)] = QColor::fromRgba(moleculeColor(molecule));
    added = true;
  }
  if (!added) return;
  countMol = static_cast<int>(
      std::count_if(ChkBoxes.begin(), ChkBoxes.end(), [](QCheckBox* box) { return box; }));
  layoutMoleculeBoxes();
}

void TForm1::moleculeCensusEnded() {
  const auto scan = takeEndedScan();
  showMoleculesMet(scan->moleculesMet().list());
  // Made once every molecule is known, so that their series (and legend rows)
  // follow molecule order.
  MoleculeSelection withBox{};
  std::transform(ChkBoxes.begin(), ChkBoxes.end(), withBox.begin(),
                 [](const QCheckBox* box) { return box != nullptr; });
  plot_->addOtherMolecules(withBox);
  BarSeries = plot_->barSeries();
  DotSeries = plot_->dotSeries();
}

void TForm1::removeOtherMoleculeBoxes() {
  for (std::size_t i = kMoleculeCount; i < ChkBoxes.size(); ++i) {
    delete ChkBoxes[i];
    ChkBoxes[i] = nullptr;
    Colors[i] = QColor();
  }
  countMol = kMoleculeCount;
  layoutMoleculeBoxes();
}

void TForm1::layoutMoleculeBoxes() {
  int placed = 0;
  for (std::size_t i = kMoleculeCount; i < ChkBoxes.size(); ++i) {
    if (!ChkBoxes[i]) continue;
    const auto [x, width] = kColumns[static_cast<std::size_t>(placed % 3)];
    ChkBoxes[i]->setGeometry(x, kFirstRowTop + placed / 3 * kRowStep, width, kBoxHeight);
    ++placed;
  }
  const int rows = (placed + 2) / 3;
  for (const auto& [control, top] : belowMoleculeBoxes_) {
    control->move(control->x(), top + rows * kRowStep);
  }
}

}  // namespace nelvo
