#pragma once

#include <QString>
#include <string_view>

namespace nelvo {

// A text of the core (UTF-8 bytes) as a QString.
inline QString fromStd(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace nelvo
