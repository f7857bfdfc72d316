// A saved session renders the same picture after it is opened again, from the command line
// ("dalvenor session.d4s scene.scr") and through the LoadDEM script keyword.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/flight/path_frames.h"
#include "engine/files/default_dirs.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/landfiles/old_landscape_file.h"
#include "tests/support/headless_host.h"
#include "engine/landscape/camera.h"
#include "engine/app/command_line.h"
#include "engine/app/engine_init.h"
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/app/startup.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/status.h"
#include "engine/raster/dither.h"
#include "engine/raster/frame_buffers.h"
#include "tests/files/landscape_file_fixture.h"
#include "tests/support/engine_test.h"

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes. A file that can't be opened gives an empty string and no error, so
// a comparison of two results proves something only once one of them is known to have the expected
// size.
std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the program from the work folder, which stays its working folder.
void run_command_line(const fs::path& prog, const std::string& arguments) {
  // Every render starts from the same noise: the surface detail and dither generators run on between renders.
  dither_seed = 1;
  random_seed(1);
  // The bare file names in the arguments and in the scripts resolve against this folder. A failed
  // ASSERT returns from this helper only; the calling test runs on.
  ASSERT_EQ(::chdir((prog.parent_path() / "work").c_str()), 0);
  // The count is a global that outlives a run, so it is cleared here and afterwards tells of this
  // run alone.
  startup_failures = 0;
  // The program path only serves as the first word of the command line: no such file is created,
  // and startup() runs inside the test process.
  const std::string line = (prog / "dalvenor").string() + " " + arguments;
  set_command_line(line.c_str());
  startup();
}

// Gives each test its own temporary tree with a program folder and a work folder beside it.
// Working folder, grids, settings and frame buffers belong to the whole process, so TearDown puts
// them back for the tests that follow.
class SessionRender : public EngineTest {
 protected:
  void SetUp() override {
    user_abort = 0;
    status_reset_state();
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    old_ = old;
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/dalvenor_session_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    prog_ = root_ / "prog";
    work_ = root_ / "work";
    fs::create_directories(prog_);
    fs::create_directories(work_);
    ASSERT_EQ(::chdir(work_.c_str()), 0);
    landtest::reset_state();
    engine_init();
  }
  void TearDown() override {
    // Leaves the temporary tree before it is deleted; otherwise the process would be left in a
    // folder that no longer exists.
    EXPECT_EQ(::chdir(old_.c_str()), 0);
    // With an error code remove_all reports a failure instead of throwing, so the rest of the
    // clean-up still runs.
    std::error_code ec;
    fs::remove_all(root_, ec);
    free_vidmem24();
    free_vidmem8();
    landtest::reset_state();
    reset_default_dirs();
    clear_path();
    set_landscape_size(258, 258);
  }
  ScopedHeadlessHost host_;
  std::string old_;
  fs::path root_, prog_, work_;
};

}  // namespace

// One reference picture is rendered right after the save, then compared byte for byte with two
// later renders, each made after the landscape in memory was replaced by one of another size.
TEST_F(SessionRender, SavedSessionRendersTheSameImageAfterOpening) {
  std::ofstream(work_ / "make.scr") << "Dalve Script File\n"
                                       "Rem the settings of the scene\n"
                                       "ImageSize 64 48\n"
                                       "GenerateFractal 99\n"
                                       "SunAzimuth 200\n"
                                       "Haze 30\n"
                                       "Dither 0\n"
                                       "CameraXYZ 3840 300 1500\n"
                                       "TargetXYZ 3800 4000 300\n"
                                       "Render\n";
  // Neither this script nor the next sets size, sun, haze or camera, so whatever the picture needs
  // beyond the start-up state has to come out of the session file.
  std::ofstream(work_ / "scene.scr") << "Dalve Script File\nRem\nRender\n";
  std::ofstream(work_ / "load.scr") << "Dalve Script File\nRem\nLoadDEM session.d4s\nRender\n";

  // The first frame also brings derived data (colours, shading, palette) up to date.
  run_command_line(prog_, "-tt -owarm make.scr");
  ASSERT_EQ(startup_failures, 0);

  // Save Landscape through its dialog ), then the picture it should give.
  host_->file_choices = {(work_ / "session.d4s").string()};
  // The dialog is answered with the path queued in file_choices.
  ASSERT_EQ(save_session_dialog(0), 1);
  run_command_line(prog_, "-tt -obefore scene.scr");
  ASSERT_EQ(startup_failures, 0);
  const std::string before = contents(work_ / "before00000.TGA");
  // An uncompressed Targa: 18 bytes of header and 3 bytes for each of 64 x 48 pixels, 9234 in all.
  // This also rules out the empty string of a missing file, which would make the comparisons below
  // meaningless.
  ASSERT_EQ(before.size(), 18u + 64u * 48u * 3u);

  // Something else entirely, then the session from the command line.
  landtest::reset_state();
  // Another size and other ground than the session's, so a load that did nothing could not pass;
  // the width of 258 checked below has to come from the file.
  ASSERT_EQ(set_landscape_size(130, 130), 1);
  landtest::fill_grids(3);
  mark_derived_stale();
  run_command_line(prog_, "-tt -oafter session.d4s scene.scr");
  EXPECT_EQ(startup_failures, 0);
  EXPECT_EQ(grid_width, 258);
  const std::string after = contents(work_ / "after00000.TGA");
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary images on a mismatch.
  EXPECT_TRUE(after == before) << "the reopened session renders differently";

  // And through the script keyword.
  landtest::reset_state();
  ASSERT_EQ(set_landscape_size(66, 66), 1);
  run_command_line(prog_, "-tt -oscripted load.scr");
  EXPECT_EQ(startup_failures, 0);
  EXPECT_TRUE(contents(work_ / "scripted00000.TGA") == before);
}

TEST_F(SessionRender, UnreadableLandscapeOnTheCommandLineKeepsTheStartUpLandscape) {
  std::ofstream(work_ / "bad.d4s") << std::string(3000, 'x');
  landtest::fill_grids(4);
  // Taken before the run, since the refused file must leave these very elevations in place.
  const auto before = landtest::fingerprint();
  run_command_line(prog_, "bad.d4s");
  EXPECT_EQ(startup_failures, 1);
  // The command line gave a bare name, yet the message carries the full path.
  EXPECT_EQ(landtest::first_message(*host_),
            "Error reading file: \"" + (work_ / "bad.d4s").string() + "\"\nNot a Dalvenor Landscape file.");
  EXPECT_TRUE(landtest::fingerprint().elevations == before.elevations);
}

TEST_F(SessionRender, LoadCMapTakesOnlyOlderColourTablesAndReportsEveryOtherFile) {
  // An older-format file whose sky (colour class 33) is 1, 2, 3; a current-format landscape; files of no kind.
  color_table[33] = ColorEntry{0, 1, 2, 3};
  color_table[77] = ColorEntry{0, 0, 0, 0};
  // Both files are written while classes 33 and 77 hold the values set above. The reset after them
  // clears those from memory, so a 1 and a 3 found later in class 33 were read from a file.
  ASSERT_EQ(write_old_dem((work_ / "old.dem").c_str(), 0, 0, grid_width, grid_height), 1);
  ASSERT_EQ(save_dl4_file((work_ / "session.d4s").c_str(), 1, 0, 0, 1, 1, 1, 1, 1), 1);
  landtest::reset_state();
  std::ofstream(work_ / "short.col") << std::string(100, 'x');
  // Long enough to pass the 2048-byte limit that stops short.col, so this one is refused for its
  // content.
  std::ofstream(work_ / "text.col") << std::string(3000, 'a');
  fs::create_directories(work_ / "folder.col");
  const std::string only = "a script takes colour tables only from older-format landscape files (\"Dalve DEM File\").";
  const struct {
    const char* line;
    std::string message;  // empty: loaded
  } cases[] = {
      {"LoadScheme old.dem", ""},
      {"LoadCMap old.dem", ""},
      {"LoadCMap missing.col", "Error opening file: \"" + (work_ / "missing.col").string() + "\"\nThere is no such file."},
      {"LoadScheme folder.col", "Error opening file: \"" + (work_ / "folder.col").string() + "\"\nIt is a folder, not a file."},
      {"LoadScheme short.col", "Error reading file: \"" + (work_ / "short.col").string() +
                                   "\"\nIt is too short to hold a colour table: 100 bytes, where an older-format "
                                   "landscape file has its colour table within its first 2048."},
      {"LoadScheme session.d4s", "Error reading file: \"" + (work_ / "session.d4s").string() +
                                     "\"\nIt is a current-format landscape or colour-scheme file: " + only},
      {"LoadCMap text.col", "Error reading file: \"" + (work_ / "text.col").string() + "\"\nIt is not a landscape file: " + only},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case starts from the same state, so colours loaded by one case can't satisfy the next.
    landtest::reset_state();
    host_->messages.clear();
    derived_data.palette_stale = 0;
    // The line after the colour map runs whatever became of it: the script goes on.
    std::ofstream(work_ / "cmap.scr") << "Dalve Script File\nRem\n" << c.line << "\nSetColorHaze 7 8 9\n";
    const auto before = landtest::fingerprint();
    run_command_line(prog_, "cmap.scr");
    EXPECT_EQ(color_table[26].red, 7);
    if (c.message.empty()) {
      EXPECT_EQ(startup_failures, 0);
      EXPECT_TRUE(host_->messages.empty()) << landtest::first_message(*host_);
      EXPECT_EQ(color_table[33].red, 1);
      EXPECT_EQ(color_table[33].blue, 3);
      EXPECT_EQ(color_table[77].red, 255);  // the sun, which the file leaves empty, gets its default colour
      continue;
    }
    // Reported with the file's whole path and why, and the run fails; the colours stay as they were.
    EXPECT_EQ(startup_failures, 1);
    ASSERT_GE(host_->messages.size(), 1u);
    EXPECT_EQ(landtest::first_message(*host_), c.message);
    EXPECT_EQ(host_->messages[0].button1, "  OK  ");
    // The haze line changed class 26 on its own account. Its old entry is put back from the
    // snapshot, four bytes per class and so bytes 104 to 107, which lets the whole table be
    // compared.
    color_table[26] = ColorEntry{before.colors[4 * 26], before.colors[4 * 26 + 1], before.colors[4 * 26 + 2],
                                 before.colors[4 * 26 + 3]};
    EXPECT_EQ(landtest::fingerprint().colors, before.colors);
    // The note of the failed run names the line.
    EXPECT_NE(host_->messages.back().text.find(std::string("line 3: ") + c.line), std::string::npos)
        << host_->messages.back().text;
  }
}

TEST_F(SessionRender, LoadDemOfAnOlderFileWithoutSettingsTakesItsVerticalScale) {
  landtest::fill_grids(5);
  landscape_view.vertical_scale = 2.5f;
  ASSERT_EQ(write_old_dem((work_ / "plain.dem").c_str(), 0, 0, grid_width, grid_height), 1);
  std::ofstream(work_ / "plain.scr") << "Dalve Script File\nRem\nLoadDEM plain.dem\n";
  // The file already holds 2.5, so both scales are set to 1 in memory; sea level and the changed
  // flag likewise get values the load has to replace.
  landscape_view.vertical_scale = landscape_view.built_vertical_scale = 1.0f;
  terrain_settings.sea_level = 40;
  derived_data.landscape_changed = 0;
  run_command_line(prog_, "plain.scr");
  EXPECT_EQ(startup_failures, 0);
  EXPECT_EQ(landscape_view.vertical_scale, 2.5f);
  EXPECT_EQ(landscape_view.built_vertical_scale, 2.5f);
  EXPECT_EQ(terrain_settings.sea_level, 0);
  EXPECT_EQ(derived_data.landscape_changed, 1);
}
