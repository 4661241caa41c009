// Bytes from a file's contents quoted in a message: nothing reaches a terminal
// or a message box raw that could act on it.
#include "linelist/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

#include "linelist/errors.h"

namespace nelvo {
namespace {

using namespace std::string_literals;

TEST(EscapedText, WritesControlAndMalformedBytesAsHex) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"1000.5 E-20", "1000.5 E-20"},
      {""s, ""},
      {"a\0b"s, "a\\0b"},
      // Reproduces a terminal retitled, cleared and turned red by a converted file.
      {"\x1b]0;PWNED\x07\x1b[2J\x1b[31mRED", "\\x1b]0;PWNED\\x07\\x1b[2J\\x1b[31mRED"},
      {"\t\r\n\x01\x1f", "\\x09\\x0d\\x0a\\x01\\x1f"},
      {"del\x7f", "del\\x7f"},
      {" !~\\", " !~\\"},  // printable ASCII, the backslash included, stays
      // A gzip file's first bytes.
      {"\x1f\x8b\x08\x00"s, "\\x1f\\x8b\\x08\\0"},
      // Well-formed UTF-8 stays: é, €, 😀 and U+00A0.
      {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xc2\xa0",
       "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xc2\xa0"},
      // C1 controls (U+009B is a CSI on some terminals) are escaped.
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b"
       "31m"},
      {"\xc2\x80", "\\xc2\\x80"},
      // Bytes of no UTF-8 character read as Latin-1: 0x80..0x9F are controls,
      // 0xA0..0xFF characters the window shows as themselves.
      {"\x8b", "\\x8b"},
      {"1000\xe9", "1000\xe9"},
      {"\xfe\xff", "\xfe\xff"},
      {"\xe2\x82", "\xe2\\x82"},          // a cut sequence
      {"\xc1\x81", "\xc1\\x81"},          // an overlong form
      {"\xed\xa0\x80", "\xed\xa0\\x80"},  // a surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escapedText(c.text), c.escaped) << c.escaped;
    EXPECT_EQ(quotedText(c.text), "'" + c.escaped + "'");
  }
}

TEST(EscapedText, EveryMessageQuotingFileBytesEscapesThem) {
  const std::string hostile = "\x1b[2J\x07";
  const std::string shown = "\\x1b[2J\\x07";
  EXPECT_STREQ(ConversionError::notAFloat(hostile).what(),
               ("'" + shown + "' is not a valid floating point value").c_str());
  EXPECT_STREQ(ConversionError::notAnInteger(hostile).what(),
               ("'" + shown + "' is not a valid integer value").c_str());
  EXPECT_STREQ(ConversionError::notALineList("a" + hostile, hostile + "\x8b").what(),
               ("'a" + shown +
                "' is neither a full-width nor a 160-column line list (line 1: " + shown + "\\x8b)")
                   .c_str());
  EXPECT_STREQ(FileError::notRegularFile(hostile).what(),
               ("'" + shown + "' is not a regular file").c_str());
  EXPECT_STREQ(FileError::sameFile(hostile).what(),
               ("'" + shown + "' is the source file itself").c_str());
}

}  // namespace
}  // namespace nelvo
