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
//  - a well-formed UTF-8 character stays as it is, but for the C1 controls
//    (U+0080..U+009F), whose two bytes are written "\xc2\x9b";
//  - any other byte of 0x80 and above is read as a Latin-1 character, as the
//    window's message boxes show it: 0x80..0x9F (controls) are written "\xHH"
//    (a gzip file's "\x8b"), 0xA0..0xFF stay ("\xe9" shows as itself);
//  - printable ASCII stays, a backslash included.
// escapedText("1\x1b[2J") is "1\x1b[2J" written with a literal backslash.
std::string escapedText(std::string_view text);

// escapedText(text) between single quotes: "'TEXT'".
std::string quotedText(std::string_view text);

}  // namespace nelvo
