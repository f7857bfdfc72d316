// The record of what runs: the text each scope writes, what comes back when it ends, and what an exception keeps.
#include "engine/host/running_work.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class RunningWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    running_work = RunningWork{};
    running_work_at_exception = RunningWork{};
    running_work_at_exception_kept = false;
  }
};

TEST_F(RunningWorkTest, ScopesNameTheCommandAndLineAndGiveBackWhatRanBefore) {
  {
    RunningCommand outer(1419, 0, 0, "Topo");
    EXPECT_STREQ(running_work.command, "command 1419 (x 0, y 0) from panel \"Topo\"");
    RunningScript script("/home/me/quality.scr");
    EXPECT_STREQ(running_work.script, "script \"/home/me/quality.scr\"");
    script.line(3, "ImageSize 320 240");
    EXPECT_STREQ(running_work.script, "script \"/home/me/quality.scr\" line 3: ImageSize 320 240");
    {
      // A command run from within another, and a script run from a script line.
      RunningCommand inner(2, 17, -4, nullptr);
      RunningScript nested("b.scr");
      nested.line(9, "Render");
      EXPECT_STREQ(running_work.command, "command 2 (x 17, y -4)");
      EXPECT_STREQ(running_work.script, "script \"b.scr\" line 9: Render");
    }
    EXPECT_STREQ(running_work.command, "command 1419 (x 0, y 0) from panel \"Topo\"");
    EXPECT_STREQ(running_work.script, "script \"/home/me/quality.scr\" line 3: ImageSize 320 240");
  }
  EXPECT_STREQ(running_work.command, "");
  EXPECT_STREQ(running_work.script, "");
  EXPECT_FALSE(running_work_at_exception_kept);
}

// Texts that do not fit or are no plain text: a panel title filling its field without an end, control characters
// of a script line, a path longer than the record.
TEST_F(RunningWorkTest, TextIsCutToTheRecordAndPrintable) {
  const char title[16] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'};
  RunningCommand command(7, 1, 2, title);
  EXPECT_STREQ(running_work.command, "command 7 (x 1, y 2) from panel \"ABCDEFGHIJKLMNOP\"");
  RunningScript script("a.scr");
  script.line(4, "Haze\t5\r\x1b[2J");
  EXPECT_STREQ(running_work.script, "script \"a.scr\" line 4: Haze 5  [2J");
  // The longest path the program takes, every byte of it escaped, and the longest line, escaped the same way: whole.
  const std::string long_path = "/" + std::string(4094 * 4, 'p');
  const std::string long_line(255 * 4, 'l');
  {
    RunningScript deep(long_path.c_str());
    deep.line(12, long_line.c_str());
    EXPECT_EQ(std::string(running_work.script), "script \"" + long_path + "\" line 12: " + long_line);
  }
  // Anything longer is cut to the record, and never inside a character.
  std::string longer;
  while (longer.size() < sizeof running_work.script) longer += "\xc3\xa9";
  RunningScript deeper(longer.c_str());
  EXPECT_EQ(std::string(running_work.script).rfind("script \"\xc3\xa9", 0), 0u);
  EXPECT_EQ(std::string(running_work.script).size(), sizeof running_work.script - 2);
  deeper.line(1, "Render");
  EXPECT_EQ(std::string(running_work.script).size(), sizeof running_work.script - 2);
}

// An exception caught further up finds the record as it stood where it was thrown; the next command, script or
// line that starts makes it history.
TEST_F(RunningWorkTest, AnExceptionKeepsTheRecordWhereItWasThrownUntilTheNextStart) {
  try {
    RunningCommand command(1160, 3, 4, "Light");
    RunningScript script("a.scr");
    script.line(7, "Render");
    throw std::runtime_error("thrown");
  } catch (const std::runtime_error&) {
  }
  EXPECT_STREQ(running_work.command, "");
  EXPECT_STREQ(running_work.script, "");
  ASSERT_TRUE(running_work_at_exception_kept);
  // The innermost scope kept it, with every part that ran.
  EXPECT_STREQ(running_work_at_exception.command, "command 1160 (x 3, y 4) from panel \"Light\"");
  EXPECT_STREQ(running_work_at_exception.script, "script \"a.scr\" line 7: Render");

  // An exception caught inside a scope that then ends normally leaves the kept record as it was.
  {
    RunningCommand command(5, 0, 0, nullptr);
    try {
      RunningScript script("b.scr");
      script.line(3, "Stop");
      throw 1;
    } catch (int) {
    }
    EXPECT_STREQ(running_work_at_exception.script, "script \"b.scr\" line 3: Stop");
    EXPECT_STREQ(running_work.command, "command 5 (x 0, y 0)");
  }
  EXPECT_TRUE(running_work_at_exception_kept);
  { RunningCommand next(6, 0, 0, nullptr); }
  EXPECT_FALSE(running_work_at_exception_kept);
}

}  // namespace
