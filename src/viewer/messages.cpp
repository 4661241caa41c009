/*
 * Builds the texts of the viewer's message boxes as pure string functions; programFileName strips
 * the folder for both the caption and the fatal start-up text.
 */
#include "viewer/messages.h"

#include <cstdio>

namespace nelvo {

std::string errorBoxText(std::string_view message) {
  std::string text(message);
  // The unsigned cast makes every byte from 128 up count as above '.', so a message ending in a
  // non-ASCII byte also gets a period.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string_view programFileName(std::string_view programPath) {
  const std::size_t slash = programPath.find_last_of("/\\");
  return slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
}

std::string messageBoxCaption(std::string_view programPath) {
  std::string_view name = programFileName(programPath);
  name = name.substr(0, name.find('.'));
  std::string caption(name);
  for (std::size_t i = 1; i < caption.size(); ++i)
    if (caption[i] >= 'A' && caption[i] <= 'Z')
      caption[i] = static_cast<char>(caption[i] - 'A' + 'a');
  return caption;
}

std::string fatalErrorText(std::string_view kind, std::string_view programPath,
                           std::uint64_t address, std::string_view message) {
  char hex[17];
  // The 17 bytes hold 16 digits and the terminating null, and %016llX pads with leading zeros, so
  // address 0x1A gives 000000000000001A.
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(address));
  std::string text = "Exception ";
  text += kind;
  text += " in module ";
  text += programFileName(programPath);
  text += " at ";
  text += hex;
  text += ".\n";
  text += message;
  if (message.empty() || message.back() != '.') text += '.';
  text += '\n';
  return text;
}

}  // namespace nelvo
