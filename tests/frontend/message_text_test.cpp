// The desktop's message boxes, status line and titles show the control bytes of a file's name or line escaped.
#include "frontend/logic/message_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/files/file_messages.h"
#include "tests/support/headless_host.h"
#include "tests/support/visible_bytes.h"

// A message box's text keeps the message's own line breaks and shows every other control byte escaped, whatever
// reaches the desktop host; a one-line text escapes the line breaks too.
TEST(MessageText, ControlBytesShowEscapedAndLinesStay) {
  struct Case {
    const char* message;
    const char* box;
    const char* one_line;
  };
  const Case cases[] = {
      {"Error opening file: \"a\x1b]0;owned\x07.scr\"", "Error opening file: \"a\\x1b]0;owned\\x07.scr\"",
       "Error opening file: \"a\\x1b]0;owned\\x07.scr\""},
      {"Frame file name too long:\n\"x\x1b[2J\"", "Frame file name too long:\n\"x\\x1b[2J\"",
       "Frame file name too long:\\n\"x\\x1b[2J\""},
      {"Replace D:\\maps\\caf\xc3\xa9.dem ?", "Replace D:\\maps\\caf\xc3\xa9.dem ?",
       "Replace D:\\maps\\caf\xc3\xa9.dem ?"},
      {"\x9b" "31m \xc2\x9b \x7f \xe9", "\\x9b31m \\xc2\\x9b \\x7f \\xe9", "\\x9b31m \\xc2\\x9b \\x7f \\xe9"},
      // A right-to-left override would show the script "evil<U+202E>gpj.scr" as a picture, "evilrcs.jpg".
      {"\"evil\xe2\x80\xaegpj.scr\" is not a script file", "\"evil\\u202egpj.scr\" is not a script file",
       "\"evil\\u202egpj.scr\" is not a script file"},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_box_text(c.message), c.box) << c.box;
    EXPECT_EQ(one_line_text(c.message), c.one_line) << c.box;
  }
}

// The engine's message about a file whose name holds control bytes, as the desktop's box shows it: the name on the
// message's line, each of its control bytes escaped.
TEST(MessageText, AFileMessageShowsTheNameEscapedInTheBox) {
  ScopedHeadlessHost h;
  msg_error_reading("/maps/\x1b[31mred\nline\x9b.d4s");
  ASSERT_EQ(h->messages.size(), 1u);
  const std::string box = message_box_text(h->messages[0].text.c_str());
  EXPECT_EQ(box, "Error reading file: \"/maps/\\x1b[31mred\\nline\\x9b.d4s\"\nThere is no such file.");
  EXPECT_EQ(first_control(box, true), "");
}

// A message box breaks a line too long for the screen, so that a long path shows whole over several lines: after the
// last separator in the second half of a line (a blank there dropped), else after the longest line's characters,
// never inside a character; the message's own lines and short lines stay as they are.
TEST(MessageText, LongLinesOfABoxAreBrokenWithoutLosingACharacter) {
  struct Case {
    std::string message;
    size_t max;
    std::string lines;
  };
  const Case cases[] = {
      {"Error opening file: \"/a/b.scr\"", 80, "Error opening file: \"/a/b.scr\""},
      {"two\nlines", 4, "two\nline\ns"},
      {"/home/me/maps/long/name.d4s", 16, "/home/me/maps/\nlong/name.d4s"},
      {"one two three four", 10, "one two\nthree four"},  // the blank at the break goes
      {"/x/abcdefghij", 6, "/x/abc\ndefghi\nj"},         // a separator in the first half is no place to break
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9\n\xc3\xa9\xc3\xa9\n\xc3\xa9"},
      {"a\x1b" "b", 80, "a\\x1bb"},
  };
  for (const Case& c : cases) EXPECT_EQ(message_box_lines(c.message.c_str(), c.max), c.lines) << c.message;

  // A path of close to the longest the program takes, in accented names: every line fits, and taking the breaks out
  // gives the message back.
  std::string path;
  for (int i = 0; i < 16; ++i) {
    path += '/';
    path += std::string(120, 'e');
    path += "\xc3\xa9";
  }
  std::string message = "Error writing file: \"";
  message += path + "\"";
  const std::string lines = message_box_lines(message.c_str(), 80);
  std::string joined;
  size_t longest = 0, length = 0;
  for (const char c : lines) {
    if (c == '\n') {
      longest = std::max(longest, length);
      length = 0;
      continue;
    }
    joined += c;
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
  }
  EXPECT_LE(std::max(longest, length), 80u);
  EXPECT_EQ(joined, message);
  EXPECT_EQ(first_control(lines, true), "");
}
