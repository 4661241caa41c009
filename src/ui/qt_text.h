#pragma once

#include <QFile>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace nelvo {

// A text of the core (UTF-8 bytes) as a QString.
inline QString fromStd(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A path chosen in a prompt as the file system spells it.
inline std::optional<std::string> filePath(const std::optional<QString>& chosen) {
  if (!chosen) return std::nullopt;
  return QFile::encodeName(*chosen).toStdString();
}

}  // namespace nelvo
