#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nelvo {

// The window's caption.
inline constexpr std::string_view kWindowCaption = "NELVO-2015 Demo";

// The answer of the commands the demo only offers.
inline constexpr std::string_view kDemoOnlyMessage = "This option is not available in NELVO-Demo";

// Shown when the start-up file prompt is cancelled, before the program ends.
inline constexpr std::string_view kNoDatabaseMessage =
    "The application will be closed. Run again and select a valid NELVO datafile!";

// Caption of the box for an error while the window runs.
inline constexpr std::string_view kErrorCaption = "Error";

// Caption of the box for an error during start-up, which ends the program.
inline constexpr std::string_view kFatalErrorCaption = "Application Error";

// The text of the "Error" box: message, followed by "." when its last
// character's code is above 46 (the code of '.'), so a message ending in '.',
// '!' or ')' gets none, and an empty message stays empty.
std::string errorBoxText(std::string_view message);

// The program file's name without its folder ('/' or '\\' separated).
std::string_view programFileName(std::string_view programPath);

// The caption of the program's own message boxes: the program file's name up to
// its first '.', the first character kept and the others in lower case (ASCII):
// "/usr/bin/nelvo-viewer" gives "nelvo-viewer", "C:/x/NELVO.Viewer.exe" gives "Nelvo".
std::string messageBoxCaption(std::string_view programPath);

// The text of the fatal start-up box:
//   "Exception KIND in module FILE at ADDRESS.\nMESSAGE.\n"
// FILE is the program file's name, ADDRESS 16 upper-case hexadecimal digits,
// and the "." after MESSAGE is added unless the message already ends with ".".
std::string fatalErrorText(std::string_view kind, std::string_view programPath,
                           std::uint64_t address, std::string_view message);

}  // namespace nelvo
