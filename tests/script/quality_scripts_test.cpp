// Image-quality presets, the animation viewers and the web links.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/script/animation_maker.h"
#include "engine/script/quality_scripts.h"
#include "engine/script/script_runner.h"
#include "engine/files/default_dirs.h"
#include "engine/raster/frame_buffers.h"
#include "script_test_fixture.h"

namespace {

namespace fs = std::filesystem;

// Keeps the presets in a temporary folder and starts each test with a small picture size and the
// standard folders. Folders and picture buffers are global, so TearDown resets them for the tests
// that follow.
class QualityScripts : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "dalvenor_iq_XXXXXX").string();
    // The X characters are replaced in place, so the pattern afterwards holds the name of the new
    // folder.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // One of the presets renders a picture; 32 by 24 pixels keep that quick.
    ASSERT_EQ(set_image_size(32, 24), 1);
    reset_default_dirs();
  }
  void TearDown() override {
    free_vidmem24();
    free_vidmem8();
    fs::remove_all(dir_);
    reset_default_dirs();
    ScriptTest::TearDown();
  }
  // Puts the script header before the body, as a file without it would be refused as not being a
  // script.
  void write(const std::string& name, const std::string& body) {
    std::ofstream(dir_ / name, std::ios::binary) << "Dalve Script File\n\n" << body;
  }
  fs::path dir_;
};

TEST_F(QualityScripts, PresetsLoadFromTheQualityFolderAndNeverWriteFrames) {
  // "DefaultDirIQ" with a folder without its final separator: the presets load from inside it.
  ASSERT_EQ(line("DefaultDirIQ " + dir_.string()), 1);
  // This preset turns automatic saving on and renders, and the output is set to a Targa series
  // below. A normal script run could write a frame under these settings; a preset must not.
  write("iq_low.scr", "Haze 11\nAutoSaveOn\nRender\n");
  write("iq_med.scr", "Haze 22\n");
  write("iq_ultra.scr", "Haze 44\n");
  animation_state.animation_output = kOutputTargaSeries;
  const fs::path cwd = fs::current_path();
  // The current folder is the one searched for pictures afterwards, so a frame saved under a
  // relative name would be found there.
  fs::current_path(dir_);
  EXPECT_EQ(run_iq_script_low(), 1);
  fs::current_path(cwd);
  EXPECT_EQ(render_settings.haze_density, 11);
  for (const auto& entry : fs::directory_iterator(dir_)) EXPECT_NE(entry.path().extension(), ".TGA");
  // This one and the next run from the original folder, which shows that presets are found through
  // the folder set and not through the current one.
  EXPECT_EQ(run_iq_script_med(), 1);
  EXPECT_EQ(render_settings.haze_density, 22);
  EXPECT_EQ(run_iq_script_ultra(), 1);
  EXPECT_EQ(render_settings.haze_density, 44);
  // A missing preset: the opening error and 0; the settings stay.
  EXPECT_EQ(run_iq_script_hi(), 0);
  // The value left by the last preset that loaded, so a failed one changes nothing.
  EXPECT_EQ(render_settings.haze_density, 44);
  ASSERT_FALSE(host->messages.empty());
  EXPECT_NE(host->messages.back().text.find("Error opening file:"), std::string::npos);
  EXPECT_NE(host->messages.back().text.find("iq_hi.scr"), std::string::npos);
}

TEST_F(QualityScripts, UserScriptIsChosenThenRun) {
  // No file choice is queued, so the dialog is cancelled. That gives -1, apart from the 0 of a
  // script that cannot be opened.
  EXPECT_EQ(run_iq_script_user(), -1);  // cancelled
  write("mine.scr", "Haze 33\n");
  host->file_choices.push_back((dir_ / "mine.scr").string());
  EXPECT_EQ(run_iq_script_user(), 1);
  EXPECT_EQ(render_settings.haze_density, 33);
  // The script came from the temporary folder, yet the preset folder still has its standard value,
  // so the other presets are looked for where they were.
  EXPECT_STREQ(iq_dir, "iq\\");  // the folder chosen is not kept
}

TEST_F(QualityScripts, ViewersOpenTheChosenAnimation) {
  // A cancelled viewer also returns 1, so the list of opened files is what shows that nothing
  // happened.
  EXPECT_EQ(view_flc_animation(), 1);
  EXPECT_EQ(view_avi_animation(), 1);
  EXPECT_TRUE(host->opened_files.empty());
  host->file_choices.push_back((dir_ / "fly.flc").string());
  EXPECT_EQ(view_flc_animation(), 1);
  host->file_choices.push_back((dir_ / "fly.avi").string());
  EXPECT_EQ(view_avi_animation(), 1);
  // Both entries are read next, so the count has to be right first.
  ASSERT_EQ(host->opened_files.size(), 2u);
  EXPECT_EQ(host->opened_files[0], (dir_ / "fly.flc").string());
  EXPECT_EQ(host->opened_files[1], (dir_ / "fly.avi").string());
}

// Every page is this project's own help page, found in the program's folder (the current folder).
TEST_F(QualityScripts, EveryHelpPageOpensTheProgramsOwnHelpPage) {
  // The page numbers run from 1073 to 1093 with both ends included. The numbers just outside, 1072
  // and 1094, have no address.
  for (int32_t page = 1073; page <= 1093; ++page) {
    ASSERT_NE(web_link_address(page), nullptr) << page;
    EXPECT_STREQ(web_link_address(page), "README.md");
  }
  EXPECT_EQ(web_link_address(1072), nullptr);
  EXPECT_EQ(web_link_address(1094), nullptr);
  EXPECT_EQ(open_web_link(1094), 0);
  const fs::path cwd = fs::current_path();
  // An empty folder becomes the current one, so a help page that happens to lie where the tests
  // run cannot be found.
  fs::current_path(dir_);
  // Missing: said so, with the file looked for, nothing opened.
  EXPECT_EQ(open_web_link(1091), 0);
  EXPECT_TRUE(host->opened_files.empty());
  ASSERT_FALSE(host->messages.empty());
  EXPECT_NE(host->messages.back().text.find("The help page is missing:\n\"README.md\""), std::string::npos)
      << host->messages.back().text;
  // The file looked for is the one in the program's folder, named by its whole path.
  std::snprintf(program_dir, sizeof program_dir, "%s/", dir_.c_str());
  // With a program folder set, its name is put in front of the page's, and the message must show
  // the joined path.
  EXPECT_EQ(open_web_link(1091), 0);
  const std::string help_page = (dir_ / "README.md").string();
  EXPECT_NE(host->messages.back().text.find("\"" + help_page + "\""), std::string::npos)
      << host->messages.back().text;
  // Emptied again, so the page is looked for under its bare name, which is then what the host is
  // asked to open. It also keeps the temporary folder out of later tests.
  program_dir[0] = 0;
  write("README.md", "help");
  EXPECT_EQ(open_web_link(1091), 1);
  fs::current_path(cwd);
  ASSERT_EQ(host->opened_files.size(), 1u);
  EXPECT_EQ(host->opened_files[0], "README.md");
}

// When nothing can open the page or the animation, a message says what failed.
TEST_F(QualityScripts, AFailedOpeningIsExplained) {
  // The page must exist here. Without it the message about a missing page would come first and the
  // opener would not be tried.
  write("README.md", "help");
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  struct Case {
    int host_answer;
    const char* said;
  };
  // Two ways to fail: 0 when the opener is not installed and -1 when it found no program. Each has
  // its own wording.
  for (const Case& c : {Case{0, "xdg-utils"}, Case{-1, "found no program"}}) {
    // Cleared in each round, so the page's message is number 0 and the animation's is number 1.
    host->messages.clear();
    host->open_result = c.host_answer;
    EXPECT_EQ(open_web_link(1093), 0) << c.host_answer;
    ASSERT_EQ(host->messages.size(), 1u) << c.host_answer;
    EXPECT_NE(host->messages[0].text.find(c.said), std::string::npos) << host->messages[0].text;
    EXPECT_NE(host->messages[0].text.find("README.md"), std::string::npos);
    host->file_choices.push_back((dir_ / "fly.avi").string());
    // The viewer returns 1 even though the opening failed, unlike the help page with its 0. The
    // user learns of it through the message.
    EXPECT_EQ(view_avi_animation(), 1);
    ASSERT_EQ(host->messages.size(), 2u) << c.host_answer;
    EXPECT_NE(host->messages[1].text.find("fly.avi"), std::string::npos);
  }
  // The process goes back to its old folder before TearDown removes the temporary one.
  fs::current_path(cwd);
}

}  // namespace
