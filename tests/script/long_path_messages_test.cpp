// Messages that name a path or quote a line of a script give it whole, however long: a path of close to the 4,095
// bytes the program accepts (folders of accented names, a control byte among them) and a line of 255 bytes that are
// all control bytes, each shown escaped in four characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/movie_writer.h"
#include "engine/scene/texture_slots.h"
#include "engine/script/animation_maker.h"
#include "engine/script/motion_export.h"
#include "engine/script/path_scripts.h"
#include "engine/script/quality_scripts.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_runner.h"
#include "tests/support/engine_test.h"
#include "tests/support/headless_host.h"

namespace {

namespace fs = std::filesystem;

// A count of zero or less gives an empty string.
std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// Builds one very long folder name in two forms: the real one, used to reach files, and the one
// with its control byte escaped, from which the expected messages are put together.
class LongPathMessages : public EngineTest {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dalvenor_long_XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs a writable string
    // and the pattern is the folder's name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Sixteen folders of 120 accented letters, the last with a control byte: a path of close to 4,000 bytes.
    fs::path folder = root_;
    // Each accented letter is two bytes in UTF-8, so a name has 240 bytes, or 241 with the control
    // byte, which stays under the usual limit of 255 for one name. With separators the sixteen
    // folders add 16 * 241 + 1 = 3,857 bytes to the root.
    for (int i = 0; i < 16; ++i) folder /= repeated("\xc3\xa9", 120) + (i == 15 ? "\x01" : "");
    fs::create_directories(folder);
    folder_ = folder.string() + "/";
    shown_folder_ = folder_;
    // One byte becomes the four characters of its escape, so the shown form is three characters
    // longer than the real one.
    shown_folder_.replace(shown_folder_.find('\x01'), 1, "\\x01");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  std::string folder_;        // ends with "/"
  std::string shown_folder_;  // as messages show it: its control byte escaped
  ScopedHeadlessHost h;
};

}  // namespace

TEST_F(LongPathMessages, EveryMessageGivesThePathOrLineWhole) {
  // The lower bound proves that the path is long enough to be worth testing. The upper one leaves
  // room for the file names added below before the 4,095 bytes are reached; a very long temporary
  // folder would break it.
  ASSERT_GT(folder_.size(), 3850u);
  ASSERT_LT(folder_.size(), 4000u);
  const std::string controls(255, '\x01');
  const std::string shown_controls = repeated("\\x01", 255);
  {
    std::ofstream(folder_ + "not_a.scr") << "not a script\n";
    // The last line has 5 + 300 = 305 bytes. Cut at 255 it keeps "Haze " and 250 control bytes,
    // which is the count in the expected message.
    std::ofstream(folder_ + "long.scr") << "Dalve Script File\n\nHaze " << std::string(300, '\x01') << "\n";
    // A plain file cannot hold other files, so a path that goes through it cannot be created. Two
    // of the cases below rely on this.
    std::ofstream(folder_ + "blocker") << "a file where a folder would be\n";
    // Targa headers: a picture of 0 by 10 pixels, and one far too large.
    const unsigned char empty[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 24, 0};
    const unsigned char huge[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0};
    // Just the 18 header bytes are written, with no picture data after them, so both refusals have
    // to come from what the header says.
    std::ofstream(folder_ + "empty.tga", std::ios::binary).write(reinterpret_cast<const char*>(empty), 18);
    std::ofstream(folder_ + "huge.tga", std::ios::binary).write(reinterpret_cast<const char*>(huge), 18);
  }
  // Each case pairs an action that brings up a message with the complete text expected. The texts
  // are built here, while the actions run later in the loop; they capture by reference, so the
  // strings above must outlive the table.
  const struct {
    const char* what;
    std::function<void()> show;
    std::string text;
  } cases[] = {
      {"a movie that cannot be continued",
       [&] { report_movie_open(kMovieCannotOpen, (folder_ + "m.AVI").c_str(), true); },
       "Unable to open " + shown_folder_ + "m.AVI for appending."},
      {"a new movie that cannot be made",
       [&] { report_movie_open(kMovieCannotOpen, (folder_ + "blocker/m.AVI").c_str()); },
       "Error writing file: \"" + shown_folder_ + "blocker/m.AVI\"\nA name along its path is a file, not a folder."},
      {"a movie that cannot be made", [&] { report_movie_open(kMovieNoStream, (folder_ + "m.AVI").c_str()); },
       "Cannot open movie file:\n\"" + shown_folder_ + "m.AVI\" (error -1002)"},
      {"a script file that is not one", [&] { run_script((folder_ + "not_a.scr").c_str(), nullptr, 0); },
       "\"" + shown_folder_ + "not_a.scr\" is not a script file"},
      {"a camera path script that is not one", [&] { script_not_a_script_message((folder_ + "p.scr").c_str()); },
       "\"" + shown_folder_ + "p.scr\" is not a script file"},
      {"a line that is not understood", [&] { script_error(controls.c_str()); }, "Script error: " + shown_controls},
      {"a line longer than a line may be", [&] { run_script((folder_ + "long.scr").c_str(), nullptr, 0); },
       "Script error: Haze " + repeated("\\x01", 250) + "... (line longer than 255 bytes)"},
      {"a program that ends with an error",
       [&] {
         // The line is 21 + 230 = 251 bytes, just within the 255 allowed, so the message must
         // quote it without a cut. It is held in a string of its own because the call is given a
         // writable buffer.
         std::string line = "Spawn CMD /c exit 3 #" + std::string(230, '\x01');
         execute_script_line(line.data());
       },
       "Error code 3 from \"Spawn CMD /c exit 3 #" + repeated("\\x01", 230) + "\""},
      {"a camera path file that cannot be written",
       [&] { export_motion_script((folder_ + "blocker/path.SCR").c_str()); },
       "Error opening motion file " + shown_folder_ + "blocker/path.SCR"},
      {"a file no program opens", [&] { opener_failure_message((folder_ + "a.AVI").c_str(), -1); },
       "Cannot open \"" + shown_folder_ + "a.AVI\":\nxdg-open found no program to open it with, or that program "
       "failed."},
      {"a file with no opener installed", [&] { opener_failure_message((folder_ + "a.AVI").c_str(), 0); },
       "Cannot open \"" + shown_folder_ + "a.AVI\":\nthe program that opens files with the desktop's programs "
       "(xdg-open,\npackage xdg-utils) is not installed."},
      {"a texture map with no pixels",
       [&] {
         // The buffer has room for a path of 4,095 bytes and its closing null, so the copy does
         // not shorten the name before it reaches the loader.
         char name[4096];
         std::snprintf(name, sizeof name, "%s", (folder_ + "empty.tga").c_str());
         texture_slot_load(200, name);
       },
       "Texture map has no pixels (width or height 0): \"" + shown_folder_ + "empty.tga\""},
      {"a texture map too large",
       [&] {
         char name[4096];
         std::snprintf(name, sizeof name, "%s", (folder_ + "huge.tga").c_str());
         texture_slot_load(200, name);
       },
       "Texture map too large (65535 by 65535 pixels): \"" + shown_folder_ + "huge.tga\""},
  };
  for (const auto& c : cases) {
    // Adds the case's name to a failure, since all the cases share the same checks.
    SCOPED_TRACE(c.what);
    // Messages of the case before are dropped, so the first entry belongs to this one.
    h->messages.clear();
    c.show();
    // Stops the test when nothing was shown, as the next line would otherwise read past the end of
    // an empty list.
    ASSERT_FALSE(h->messages.empty());
    // The whole text is compared, so a message cut short by a small buffer fails even if its
    // beginning is right.
    EXPECT_EQ(h->messages[0].text, c.text);
  }
  // Both texture cases used this slot; it is released so that nothing of them is left in it.
  texture_slot_free(200);
}
