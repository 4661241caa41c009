/*
 * Checks the message-box texts. errorBoxText adds a full stop after a last character whose code is
 * above 46. messageBoxCaption takes the executable's file name up to its first point.
 * fatalErrorText builds a two-line report of the exception kind, module, address and message.
 */
#include "viewer/messages.h"

#include <gtest/gtest.h>

namespace nelvo {
namespace {

TEST(ErrorBoxText, AddsAFullStopAfterCharactersAboveCode46) {
  // '.' is code 46 itself, so a message already ending in a point gets no second one. Letters and
  // digits lie above 46, so they gain one.
  const std::pair<const char*, const char*> cases[] = {
      {"Read beyond end of file", "Read beyond end of file."},
      {"I/O error 131", "I/O error 131."},
      {"'x' is not a valid floating point value", "'x' is not a valid floating point value."},
      {"Saving bitmap failed.", "Saving bitmap failed."},
      {"Run again!", "Run again!"},    // '!' is 33
      {"(see above)", "(see above)"},  // ')' is 41
      {"a/", "a/."},                   // '/' is 47
      {"", ""},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(errorBoxText(message), text) << message;
}

TEST(MessageBoxCaption, IsTheFileNameUpToItsFirstPointCapitalisedOnce) {
  // Both '/' and '\\' separate folders, and the name is cut at its first point. So
  // "NELVO.Viewer.exe" gives NELVO, which comes back as "Nelvo", while lower-case names are kept
  // as they are. A name that starts with a point gives an empty caption.
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/nelvo-viewer", "nelvo-viewer"},
      {"C:/x/NELVO.Viewer.exe", "Nelvo"},
      {"C:\\Program Files\\NELVO\\Viewer.EXE", "Viewer"},
      {"nelvo", "nelvo"},
      {"/opt/.hidden", ""},
  };
  for (const auto& [path, caption] : cases) EXPECT_EQ(messageBoxCaption(path), caption) << path;
}

TEST(FatalErrorText, NamesKindModuleAndAddressThenTheMessage) {
  // The address is written as 16 upper-case hexadecimal digits with leading zeros. Unlike the
  // caption, the module is the full file name, points included.
  EXPECT_EQ(fatalErrorText("FileError", "/usr/bin/nelvo-viewer", 0x1A2B3C,
                           "The specified file was not found"),
            "Exception FileError in module nelvo-viewer at 00000000001A2B3C.\n"
            "The specified file was not found.\n");
  // An all-ones address fills all 16 digits, and "Done." keeps its single point.
  EXPECT_EQ(fatalErrorText("ConversionError", "C:/x/NELVO.Viewer.exe", 0xFFFFFFFFFFFFFFFF, "Done."),
            "Exception ConversionError in module NELVO.Viewer.exe at FFFFFFFFFFFFFFFF.\n"
            "Done.\n");
  // Only a final '.' counts here, unlike the "Error" box.
  EXPECT_EQ(fatalErrorText("FileError", "nelvo", 0, "Stop!"),
            "Exception FileError in module nelvo at 0000000000000000.\nStop!.\n");
}

}  // namespace
}  // namespace nelvo
