// The common file and landscape messages.
#include "engine/files/file_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/headless_host.h"

// A file message names the whole path: a relative one with the working folder in front, and on the next line why
// (here, of names that lead nowhere: nothing there to read, and for a write nothing seen in the way); a file of
// another kind and a landscape too big are such messages with the system's text as the reason; no name at all is
// said as such. Each but the view buffer's counts as a file error.
TEST(FileMessages, TextsButtonsAndResults) {
  const std::string work = std::filesystem::current_path().string() + "/";
  const std::string kNothingInTheWay = "The system did not take all of its data.";
  struct Case {
    std::function<int32_t()> show;
    std::string text;
    bool counted = true;
  };
  const Case cases[] = {
      {[] { return msg_error_opening("a.dem"); }, "Error opening file: \"" + work + "a.dem\"\nThere is no such file."},
      {[] { return msg_error_opening("ro/x.d4s"); }, "Error opening file: \"" + work + "ro/x.d4s\"\nThere is no such file."},
      {[] { return msg_error_reading("./a.dem"); }, "Error reading file: \"" + work + "a.dem\"\nThere is no such file."},
      {[] { return msg_error_writing("DEM\\b c.d4s"); }, "Error writing file: \"" + work + "DEM\\b c.d4s\"\n" + kNothingInTheWay},
      {[] { return msg_error_writing("/x/DEM/b c.d4s"); }, "Error writing file: \"/x/DEM/b c.d4s\"\n" + kNothingInTheWay},
      {[] { return msg_error_writing("C:\\DEM\\b.d4s"); }, "Error writing file: \"C:\\DEM\\b.d4s\"\n" + kNothingInTheWay},
      {[] { return msg_error_reading(nullptr); }, "Error reading file: no file name was given."},
      {[] { return msg_error_opening(""); }, "Error opening file: no file name was given."},
      {[] { return msg_error_writing(""); }, "Error writing file: no file name was given."},
      {[] { return msg_error_opening_because("", "There is no such file."); },
       "Error opening file: no file name was given."},
      {[] { return msg_error_reading_because("a.dem", "Cut short."); },
       "Error reading file: \"" + work + "a.dem\"\nCut short."},
      // A name with control bytes (a line break among them) stays on the message's line, each byte escaped.
      {[] { return msg_error_opening("a\x1b]0;x\x07\n\tb\x9b.scr"); },
       "Error opening file: \"" + work + "a\\x1b]0;x\\x07\\n\\tb\\x9b.scr\"\nThere is no such file."},
      {[] { return not_a_landscape_msg("x.dem"); },
       "Error reading file: \"" + work + "x.dem\"\nNot a Dalvenor Landscape file."},
      {[] { return msg_file_too_big("/maps/x.d4s"); }, "Error reading file: \"/maps/x.d4s\"\nLandscape file too big!"},
      {[] { return msg_landscape_outside_region(); }, "Landscape outside of current region!"},
      {[] { return msg_view_buffer_unavailable(); }, "View buffer not available!", false},
  };
  for (const Case& c : cases) {
    ScopedHeadlessHost h;
    const int32_t errors = file_errors_shown;
    EXPECT_EQ(c.show(), 0);
    ASSERT_EQ(h->messages.size(), 1u);
    EXPECT_EQ(h->messages[0].text, c.text);
    EXPECT_EQ(file_errors_shown, errors + (c.counted ? 1 : 0)) << c.text;
    EXPECT_EQ(h->messages[0].button1, "  OK  ");
    EXPECT_EQ(h->messages[0].button2, "");
  }
}
