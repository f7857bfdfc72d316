// Executing command lines: clean-up, the unmatched-line path, results, argument reading and refused numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/script_codes.h"
#include "engine/script/script_arguments.h"
#include "engine/script/script_interpreter.h"
#include "script_test_fixture.h"

namespace {

using ScriptInterpreter = ScriptTest;

TEST_F(ScriptInterpreter, BlankLinesAreIgnoredSilently) {
  // Besides blanks, tabs and line ends, the bytes 0xA0 and 0xFF count as blank. Such a line
  // returns 1, the result that lets the script go on.
  const char* blanks[] = {"", "   ", "\t \t", " \xA0\xFF ", "\r\n"};
  for (const char* b : blanks) EXPECT_EQ(line(b), 1);
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(ScriptInterpreter, UnknownWordShowsTheCleanedLine) {
  // The answers are used up in order: 1 continues after the first error, 0 cancels at the second.
  host->yes_no_answers = {1, 0};
  // The tab must show as a blank and the line end must be gone, so the message is built after the
  // clean-up.
  EXPECT_EQ(line("Frobnicate\t12\r\n"), 1);  // Continue
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "Script error: Frobnicate 12");
  EXPECT_EQ(host->messages[0].button1, "Continue");
  EXPECT_EQ(host->messages[0].button2, "Cancel");
  // Render2 must not pass for Render: a keyword matches as a whole word, not as a prefix.
  EXPECT_EQ(line("Render2"), -1);  // Cancel
}

TEST_F(ScriptInterpreter, KeywordsWithoutRoutineAreScriptErrors) {
  // The five keywords that never had a routine.
  for (const char* l : {"LoadPCX x.pcx", "SunPosition 1 2 3", "SunSpeed 1", "MoonPosition 1", "MoonSpeed 1"}) {
    // Emptied on each pass so that the count of one belongs to this line alone.
    host->messages.clear();
    EXPECT_EQ(line(l), 1);
    ASSERT_EQ(host->messages.size(), 1u) << l;
    EXPECT_EQ(host->messages[0].text, std::string("Script error: ") + l);
  }
  // Hands the code straight to the executing routine, past the keyword lookup; the message then
  // quotes the text passed with it.
  EXPECT_EQ(execute_script_command(kScriptCodeWithoutKeyword, const_cast<char*>("x")), 1);
  EXPECT_EQ(host->messages.back().text, "Script error: x");
}

TEST_F(ScriptInterpreter, FrameResultsAndClassification) {
  // Frame keywords return a code of their own instead of 1. Case does not matter, and text after
  // the keyword is ignored.
  EXPECT_EQ(line("Render"), kScriptRenderFrame);
  EXPECT_EQ(line("render whatever follows"), kScriptRenderFrame);
  EXPECT_EQ(line("RewriteImage 3 4"), kScriptRewriteFrame);
  // Writable arrays, because classifying cleans the line in place. Both the valid Haze line and
  // the unknown Render2 give 0, which means only that the line is no frame command; nothing is
  // reported here.
  char a[] = "\tRENDER\r\n", b[] = "RewriteImage", c[] = "Haze 3", d[] = "Render2";
  EXPECT_EQ(classify_script_line(a), kScriptRenderFrame);
  EXPECT_EQ(classify_script_line(b), kScriptRewriteFrame);
  EXPECT_EQ(classify_script_line(c), 0);
  EXPECT_EQ(classify_script_line(d), 0);
  EXPECT_EQ(std::strcmp(a, " RENDER"), 0);  // cleaned in place
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(ScriptInterpreter, CommentsAndAcceptedKeywords) {
  // Stop would return -1 if it ran, so a result of 1 proves that the rest of a comment is skipped,
  // with or without a blank after the semicolon.
  for (const char* l : {"Rem Stop", ";Stop", "; Stop", ";", "PictureFile a b c", "Enable8bit", "LoadStereoCyber"}) {
    EXPECT_EQ(line(l), 1) << l;
  }
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(ScriptInterpreter, ArgumentsMissingTruncatedOrTrailing) {
  // Starts away from 0 to show that a missing argument is stored as 0 rather than leaving the
  // setting alone.
  terrain_settings.tree_line = 500;
  EXPECT_EQ(line("TreeLine"), 1);
  EXPECT_EQ(terrain_settings.tree_line, 0);
  struct Case {
    const char* text;
    int32_t haze;
  } cases[] = {{"Haze 12.9", 12}, {"Haze -3.7", -3}, {"Haze\t7 junk 9", 7}, {"Haze 1e3", 1000},
               {"Haze abc", 0},   {"Haze 5abc", 5},  {"Haze +4", 4}};
  for (const Case& c : cases) {
    // No case expects -99, so every match proves that the line wrote the setting, even where the
    // result is 0.
    render_settings.haze_density = -99;
    EXPECT_EQ(line(c.text), 1);
    EXPECT_EQ(render_settings.haze_density, c.haze) << c.text;
  }
  EXPECT_TRUE(host->messages.empty());
}

// Numbers that are not finite or that no 32-bit whole number can hold never reach a setting.
TEST_F(ScriptInterpreter, RefusesNonFiniteAndHugeNumbers) {
  // 3e9 is finite but above 2147483647, so it is refused too. In the SetColorSky line one bad
  // number after two good ones is enough to refuse the whole line.
  const char* lines[] = {"Haze nan", "Haze inf", "Haze -infinity", "Haze 1e40", "Haze 3e9",
                         "CameraX NaN", "FieldOfView inf", "SetColorSky 1 2 1e300", "FractalDivisor 99999999999",
                         "RedrawRate -9999999999"};
  for (const char* l : lines) {
    host->messages.clear();
    render_settings.haze_density = 42;
    const float camera_before = camera_state.camera_x;
    host->yes_no_answers = {1};
    EXPECT_EQ(line(l), 1) << l;
    ASSERT_EQ(host->messages.size(), 1u) << l;
    EXPECT_EQ(host->messages[0].text, std::string("Script error: ") + l);
    EXPECT_EQ(render_settings.haze_density, 42);
    EXPECT_EQ(camera_state.camera_x, camera_before);
  }
  host->yes_no_answers = {0};
  EXPECT_EQ(line("Haze nan"), -1);  // Cancel stops the script
}

TEST_F(ScriptInterpreter, ArgumentReaders) {
  ScriptNumbers n;
  // Up to eight numbers are asked for and three found; the slot after the last one found reads 0.
  ASSERT_EQ(script_read_numbers("K 1 -2.5 3e2", 8, &n), 1);
  EXPECT_EQ(n.count, 3);
  EXPECT_FLOAT_EQ(n.value[1], -2.5f);
  EXPECT_FLOAT_EQ(n.value[2], 300.0f);
  EXPECT_EQ(n.value[3], 0.0f);
  ASSERT_EQ(script_read_numbers("K 1,2", 2, &n), 1);
  EXPECT_EQ(n.count, 1);  // reading stops at an item that is not a number
  // The range is lopsided: 2^31 is refused, but -2^31 is exactly INT32_MIN and passes.
  EXPECT_EQ(script_read_numbers("K 2147483648", 1, &n), 0);
  EXPECT_EQ(script_read_numbers("K -2147483648", 1, &n), 1);
  EXPECT_EQ(script_trunc(n.value[0]), INT32_MIN);
  // 2147483647 rounds to the single 2^31, which no 32-bit whole number holds.
  EXPECT_EQ(script_read_numbers("K 2147483647", 1, &n), 0);
  // As written, in double precision: nothing rounded, nothing beyond 32 bits refused; only what no double holds.
  ScriptDecimals d;
  // The x ends the reading, so the 4 is not counted. In single precision -0.99999999 would round
  // to -1.
  ASSERT_EQ(script_read_decimals("K 2147483647 -0.99999999 3e9 x 4", 8, &d), 1);
  EXPECT_EQ(d.count, 3);
  EXPECT_EQ(d.value[0], 2147483647.0);
  EXPECT_EQ(d.value[1], -0.99999999);
  EXPECT_EQ(d.value[2], 3e9);
  EXPECT_EQ(d.value[3], 0.0);
  EXPECT_EQ(script_read_decimals("K 1 1e400", 2, &d), 0);
  EXPECT_EQ(script_read_decimals("K 1 inf", 2, &d), 0);
  EXPECT_EQ(script_read_decimals("K 1 1e400", 1, &d), 1);  // the number after those asked for is not read

  int32_t w = 7;
  // Accepts the 2147483647 that script_read_numbers refuses, so whole numbers must not pass
  // through single precision on the way.
  EXPECT_EQ(script_read_whole("K 2147483647", &w), 1);
  EXPECT_EQ(w, INT32_MAX);
  EXPECT_EQ(script_read_whole("K 2147483648", &w), 0);
  EXPECT_EQ(script_read_whole("K", &w), 1);
  EXPECT_EQ(w, 0);

  // Room for seven characters and the terminator: abc.tga just fits, while the eleven-letter name
  // returns 0 and leaves its first seven letters, still terminated.
  char name[8];
  EXPECT_EQ(script_read_word("Load  abc.tga  x", 1, name, sizeof name), 1);
  EXPECT_STREQ(name, "abc.tga");
  EXPECT_EQ(script_read_word("Load", 1, name, sizeof name), 1);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(script_read_word("Load abcdefghijk", 1, name, sizeof name), 0);
  EXPECT_STREQ(name, "abcdefg");

  float pose[6];
  // Returns how many numbers were read in sequence. Blanks around commas are allowed, and the
  // bracketed value after the sixth is ignored.
  EXPECT_EQ(script_read_keyframe("  -1, 2 ,3,4.5, 5, 6, (12.0)", pose), 6);
  EXPECT_FLOAT_EQ(pose[0], -1.0f);
  EXPECT_FLOAT_EQ(pose[3], 4.5f);
  // A sign without digits is no number, so nothing is read. In the next line the missing comma
  // after 3 ends the reading at three, and a non-finite value gives -1 instead of a count.
  EXPECT_EQ(script_read_keyframe("+ - 5", pose), 0);
  EXPECT_EQ(script_read_keyframe("1, 2, 3 4, 5, 6", pose), 3);
  EXPECT_EQ(script_read_keyframe("1, 2, nan, 4, 5, 6", pose), -1);
}

TEST_F(ScriptInterpreter, CleanUpHelpers) {
  char a[] = "abc\r\ndef";
  cut_at_newline(a);
  EXPECT_STREQ(a, "abc");
  char b[] = "\ta\tb";
  tabs_to_blanks(b);
  EXPECT_STREQ(b, " a b");
  // Skips leading blanks, the word and the blanks after it, but keeps the trailing ones, so
  // callers get the rest of the line as written.
  EXPECT_STREQ(skip_first_word("  Spawn   prog arg  "), "prog arg  ");
  EXPECT_STREQ(skip_first_word("Spawn"), "");
  EXPECT_EQ(is_blank_line(" \x80\xFF"), 1);
  EXPECT_EQ(is_blank_line(" x"), 0);
}

}  // namespace
