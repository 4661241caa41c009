#pragma once

#include <string>
#include <string_view>

namespace nelvo {

// Text from a file or a command line made safe to quote in a message shown on
// a terminal or in a message box: nothing in it can move the cursor, retitle a
// window or end the message early.
//  - NUL is written "\0";
//  - every other byte below 0x20 and 0x7F is written "\xHH" (two lower-case
//    hex digits): "\x1b" for ESC, "\x09" for a tab;
//  - a byte that is not part of well-formed UTF-8 (a lone 0x8b, a sequence cut
//    short, an overlong form, a surrogate) is written "\xHH" as well, and so are
//    the two bytes of a C1 control character (U+0080..U+009F: "\xc2\x9b");
//  - printable ASCII and every other well-formed UTF-8 character stay as they
//    are, a backslash included.
// escapedText("1\x1b[2J\xff") is "1\x1b[2J\xff" written with literal backslashes.
std::string escapedText(std::string_view text);

// escapedText(text) between single quotes: "'TEXT'".
std::string quotedText(std::string_view text);

}  // namespace nelvo
