#include "viewer_settings.h"

#include <QSettings>

#include "plot/qt_text.h"

namespace nelvo {

namespace {

const QString kAxisEdgeKey = QStringLiteral("intensityAxis/lowerEdge");

QSettings settings() {
  return QSettings(QStringLiteral("NELVO"), QStringLiteral("nelvo-viewer"));
}

}  // namespace

IntensityAxisEdge ViewerSettings::intensityAxisEdge() {
  return readIntensityAxisEdge(settings().value(kAxisEdgeKey).toString().toStdString())
      .value_or(IntensityAxisEdge::Fixed);
}

void ViewerSettings::setIntensityAxisEdge(IntensityAxisEdge edge) {
  settings().setValue(kAxisEdgeKey, fromStd(intensityAxisEdgeText(edge)));
}

}  // namespace nelvo
