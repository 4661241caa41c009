// What the bottom bar's middle says about the last plot, and the choice of the
// intensity axis's lower edge that decides part of it.
#include <QStringList>

#include "linelist/line_list.h"
#include "linelist/number_text.h"
#include "linelist/temperature_scaling.h"
#include "main_tee.h"
#include "plot/qt_text.h"
#include "viewer/status_text.h"
#include "viewer_settings.h"

namespace nelvo {

// The whole notice is rebuilt from up to three parts joined by "; ". Empty parts are left out, so
// no separator is left dangling.
void TForm1::updatePlotNotice(PlotQuantity plotted) {
  QStringList notices;
  if (const std::string undrawable =
          undrawableLinesText(Chart1->undrawablePointCount(), countProcessed);
      !undrawable.empty()) {
    notices << fromStd(undrawable);
  }
  // With the classic edge the intensity axis starts at 1E-25 cm/molecule whatever
  // was plotted; with the other choice every line is above its edge.
  if (plotted == PlotQuantity::Intensities && lowerEdge == IntensityAxisEdge::Fixed) {
    if (const std::string below =
            linesBelowAxisText(linesBelowFixedEdge_, countProcessed, kFixedAxisEdge);
        !below.empty()) {
      notices << fromStd(below);
    }
  }
  // The order notice goes last. OpenLineList clears it, so it stays across plots of the same file.
  if (!orderNotice_.isEmpty()) notices << orderNotice_;
  Status->setNotice(notices.join(QStringLiteral("; ")));
}

void TForm1::noteLinesOutOfOrder(std::int64_t afterLine) {
  // With no file disorder and no remembered notice there is nothing to add. Once a notice is
  // remembered, later calls add it back if the bar lost it.
  if (afterLine <= 0 && orderNotice_.isEmpty()) return;
  if (orderNotice_.isEmpty()) orderNotice_ = fromStd(outOfOrderNotice(afterLine));
  // The contains check keeps the same notice from being appended twice.
  if (Status->notice().contains(orderNotice_)) return;
  Status->setNotice(Status->notice().isEmpty()
                        ? orderNotice_
                        : Status->notice() + QStringLiteral("; ") + orderNotice_);
}

void TForm1::showIntensityAxisEdgeChoice() {
  lowerEdge = ViewerSettings::intensityAxisEdge();
  (lowerEdge == IntensityAxisEdge::Weakest ? AxisEdgeWeakest : AxisEdgeFixed)->setChecked(true);
  plot_->setIntensityAxisEdge(lowerEdge);
}

void TForm1::showRememberedTemperature() {
  temperature = ViewerSettings::temperature();
  showTemperature();
}

void TForm1::showTemperature() {
  TemperatureEdit->setText(fromStd(writeFloat(temperature)));
}

void TForm1::TemperatureEditDone() {
  // Unchanged text returns early, so leaving the field without an edit does not replot.
  if (TemperatureEdit->text() == fromStd(writeFloat(temperature))) return;
  double kelvin = 0.0;
  try {
    kelvin = readFloat(TemperatureEdit->text().toStdString());
    // This call only validates the temperature for the ticked molecules. A bad number or
    // temperature throws, the field gets the old value back, and the error passes on to the
    // caller, so temperature is never set to a refused value.
    temperatureScaling(kelvin, tickedMolecules(ChkBoxes));
  } catch (...) {
    showTemperature();
    throw;
  }
  temperature = kelvin;
  ViewerSettings::setTemperature(kelvin);
  ActionList1Update();
  // A replot happens only when a plot exists and both the last plot and the current choice are
  // intensities.
  if (countProcessed > 0 && lastPlotQuantity_ == PlotQuantity::Intensities &&
      plotQuantity(ComboBox1) == PlotQuantity::Intensities) {
    ActionPlotSticksExecute();
  }
}

void TForm1::AxisEdgeClick() {
  lowerEdge = AxisEdgeWeakest->isChecked() ? IntensityAxisEdge::Weakest : IntensityAxisEdge::Fixed;
  ViewerSettings::setIntensityAxisEdge(lowerEdge);
  plot_->setIntensityAxisEdge(lowerEdge);
  Chart1->replot();
  // The notice is refreshed only after a plot has processed lines.
  if (countProcessed > 0) updatePlotNotice(lastPlotQuantity_);
}

}  // namespace nelvo
