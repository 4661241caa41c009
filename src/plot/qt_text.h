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

// A message of the core as shown in the error boxes: one character per byte,
// the character's code equal to the byte's value, so a byte such as 0xE9 read
// from a damaged record shows as itself instead of a replacement character.
inline QString fromBytes(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A path chosen in a prompt as the file system spells it.
inline std::optional<std::string> filePath(const std::optional<QString>& chosen) {
  if (!chosen) return std::nullopt;
  return QFile::encodeName(*chosen).toStdString();
}

}  // namespace nelvo
