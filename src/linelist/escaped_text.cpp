#include "escaped_text.h"

#include <cstddef>
#include <cstdint>

namespace nelvo {

namespace {

void appendHex(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xf];
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 character at text[i] (a lead byte of
// 0xC2 or above), or 0 when the bytes there are none; c1 tells whether it is a
// C1 control (U+0080..U+009F).
std::size_t utf8Length(std::string_view text, std::size_t i, bool& c1) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  std::uint32_t smallest = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
    smallest = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
    smallest = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
    smallest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if (!isContinuation(byte)) return 0;
    code = (code << 6) | (byte & 0x3f);
  }
  if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  c1 = code < 0xa0;
  return length;
}

}  // namespace

std::string escapedText(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0) {
      result += "\\0";
      ++i;
    } else if (byte < 0x20 || byte == 0x7f) {
      appendHex(result, byte);
      ++i;
    } else if (byte < 0x80) {
      result += static_cast<char>(byte);
      ++i;
    } else if (bool c1 = false; const std::size_t length = utf8Length(text, i, c1)) {
      if (c1) {
        appendHex(result, byte);
        appendHex(result, static_cast<unsigned char>(text[i + 1]));
      } else {
        result.append(text.substr(i, length));
      }
      i += length;
    } else {
      // A byte of no UTF-8 character, read as Latin-1: 0x80..0x9F are controls.
      if (byte < 0xa0) {
        appendHex(result, byte);
      } else {
        result += static_cast<char>(byte);
      }
      ++i;
    }
  }
  return result;
}

std::string quotedText(std::string_view text) {
  return "'" + escapedText(text) + "'";
}

}  // namespace nelvo
