// The desktop's message boxes, status line and titles show the control bytes of a file's name or line escaped.
#include "frontend/logic/message_text.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(box, "Error reading file: \"/maps/\\x1b[31mred\\nline\\x9b.d4s\"");
  EXPECT_EQ(first_control(box, true), "");
}
