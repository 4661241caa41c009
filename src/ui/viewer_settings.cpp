#include "viewer_settings.h"

#include <QSettings>

namespace nelvo {

namespace {

const QString kAxisEdgeKey = QStringLiteral("intensityAxis/lowerEdge");
const QString kWeakestLine = QStringLiteral("weakestLine");
const QString kFixed = QStringLiteral("fixed");

QSettings settings() {
  return QSettings(QStringLiteral("NELVO"), QStringLiteral("nelvo-viewer"));
}

}  // namespace

IntensityAxisEdge ViewerSettings::intensityAxisEdge() {
  return settings().value(kAxisEdgeKey).toString() == kWeakestLine ? IntensityAxisEdge::WeakestLine
                                                                   : IntensityAxisEdge::Fixed;
}

void ViewerSettings::setIntensityAxisEdge(IntensityAxisEdge edge) {
  settings().setValue(kAxisEdgeKey, edge == IntensityAxisEdge::WeakestLine ? kWeakestLine : kFixed);
}

}  // namespace nelvo
