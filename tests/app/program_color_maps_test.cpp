// Colour maps named in a script ("LoadScheme", "LoadCMap"), run as users run the program: the colour table of an
// older-format landscape file is taken and the run succeeds; any other file changes no colour, is named with its
// whole path and why, the script goes on, and the run ends with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landfiles/old_landscape_file.h"
#include "tests/app/program_run_fixture.h"
#include "tests/files/image_test_support.h"

namespace {

namespace fs = std::filesystem;

class ProgramColorMaps : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    here_ = fs::canonical(dir_).string() + "/";
  }
  // Renders a small landscape after the line and saves the picture as shot.tga; the run's exit status.
  int render_after(const std::string& line) {
    fs::remove(dir_ / "shot.tga");
    script("colours.scr", "ImageSize 64 48\nGenerateFractal 7\nAutoSaveOff\n" + line + "\nRender\nSaveTarga shot.tga\n");
    return run("-b colours.scr");
  }
  std::vector<uint8_t> shot() const { return imgtest::read_bytes((dir_ / "shot.tga").string()); }
  std::string here_;
};

TEST_F(ProgramColorMaps, AColourMapThatIsNoOlderLandscapeFileFailsTheRunByNameAndWhy) {
  ASSERT_EQ(render_after("Rem"), 0) << err_;
  const std::vector<uint8_t> plain = shot();
  ASSERT_FALSE(plain.empty());

  // An older-format file whose every colour is red, and a current-format one (the example landscape).
  ASSERT_EQ(set_landscape_size(34, 34), 1);
  for (ColorEntry& e : color_table) e = ColorEntry{e.flag, 220, 20, 20};
  ASSERT_EQ(write_old_dem((dir_ / "red.dem").c_str(), 0, 0, grid_width, grid_height), 1);
  fs::copy_file(fs::path(DALVENOR_EXAMPLES) / "valley.d4s", dir_ / "valley.d4s");
  std::ofstream(dir_ / "short.col", std::ios::binary) << std::string(100, 'x');
  std::ofstream(dir_ / "notes.col", std::ios::binary) << std::string(3000, 'a');

  // Both keywords take the older file: the picture changes and the run succeeds.
  for (const char* line : {"LoadScheme red.dem", "LoadCMap red.dem"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(render_after(line), 0) << err_;
    EXPECT_EQ(err_.find("Error"), std::string::npos) << err_;
    EXPECT_NE(shot(), plain);
  }

  const std::string only = "a script takes colour tables only from older-format landscape files (\"Dalve DEM File\").";
  const struct {
    const char* line;
    std::string message;
  } cases[] = {
      {"LoadScheme missing.col", "Error opening file: \"" + here_ + "missing.col\" There is no such file. [OK]"},
      {"LoadCMap missing.col", "Error opening file: \"" + here_ + "missing.col\" There is no such file. [OK]"},
      {"LoadScheme short.col",
       "Error reading file: \"" + here_ + "short.col\" It is too short to hold a colour table: 100 bytes, where an "
       "older-format landscape file has its colour table within its first 2048. [OK]"},
      {"LoadScheme valley.d4s", "Error reading file: \"" + here_ +
                                    "valley.d4s\" It is a current-format landscape or colour-scheme file: " + only +
                                    " [OK]"},
      {"LoadCMap notes.col", "Error reading file: \"" + here_ + "notes.col\" It is not a landscape file: " + only + " [OK]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(render_after(c.line), 1) << err_;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_NE(err_.find("colours.scr\", line 6: " + std::string(c.line)), std::string::npos) << err_;
    // The script went on past the line, with the colours it had.
    EXPECT_EQ(shot(), plain);
  }
}

}  // namespace
