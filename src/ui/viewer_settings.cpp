#include "viewer_settings.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "linelist/temperature_scaling.h"
#include "plot/qt_text.h"

namespace nelvo {

namespace {

const QString kAxisEdgeKey = QStringLiteral("intensityAxis/lowerEdge");
const QString kTemperatureKey = QStringLiteral("intensities/temperature");

// Where QSettings keeps organisation "NELVO", application "nelvo-viewer".
QString settingsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/NELVO/nelvo-viewer.conf");
}

// The settings, or none when their file is there but is no regular file (a
// FIFO would block the reading for ever, a device never end): the viewer then
// runs with the defaults and says so once on standard error.
std::unique_ptr<QSettings> settings() {
  const QString path = settingsPath();
  struct stat info {};
  const QByteArray name = QFile::encodeName(path);
  if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
    static bool told = false;
    if (!told) {
      std::fprintf(stderr,
                   "nelvo-viewer: '%s' is not a regular file; the settings are not read or "
                   "kept, the defaults apply.\n",
                   name.constData());
      told = true;
    }
    return nullptr;
  }
  return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

}  // namespace

IntensityAxisEdge ViewerSettings::intensityAxisEdge() {
  const std::unique_ptr<QSettings> stored = settings();
  if (!stored) return IntensityAxisEdge::Fixed;
  return readIntensityAxisEdge(stored->value(kAxisEdgeKey).toString().toStdString())
      .value_or(IntensityAxisEdge::Fixed);
}

void ViewerSettings::setIntensityAxisEdge(IntensityAxisEdge edge) {
  if (const std::unique_ptr<QSettings> stored = settings()) {
    stored->setValue(kAxisEdgeKey, fromStd(intensityAxisEdgeText(edge)));
  }
}

double ViewerSettings::temperature() {
  const std::unique_ptr<QSettings> stored = settings();
  if (!stored) return kReferenceKelvin;
  bool number = false;
  const double kelvin = stored->value(kTemperatureKey).toDouble(&number);
  return number && kelvin > 0.0 ? kelvin : kReferenceKelvin;
}

void ViewerSettings::setTemperature(double kelvin) {
  if (const std::unique_ptr<QSettings> stored = settings()) {
    stored->setValue(kTemperatureKey, kelvin);
  }
}

}  // namespace nelvo
