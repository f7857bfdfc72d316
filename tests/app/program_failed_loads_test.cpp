// Loads that fail, run by the dalvenor program without windows: a landscape file of another kind, one too big for a
// fixed landscape size and a damaged one fail the run alike, whether a script loads them or the command line names
// them, each named whole; a line that names no file says so and fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "tests/app/program_run_fixture.h"
#include "tests/files/image_test_support.h"

namespace {

namespace fs = std::filesystem;

class ProgramFailedLoads : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    here_ = fs::canonical(dir_).string() + "/";
  }
  // A session landscape of side by side samples in the folder.
  void make_landscape(const char* name, int32_t side) {
    ASSERT_EQ(set_landscape_size(side, side), 1);
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>(100 + (r * c) % 97);
    const int32_t saved = save_dl4_file((dir_ / name).c_str(), 1, 1, 0, 1, 0, 0, 0, 0);
    set_landscape_size(258, 258);
    ASSERT_EQ(saved, 1);
  }
  std::string here_;
};

}  // namespace

TEST_F(ProgramFailedLoads, ALandscapeThatDoesNotLoadFailsTheRunNamedWhole) {
  imgtest::write_bytes((dir_ / "notland.d4s").string(), std::vector<uint8_t>(3000, 'x'));
  make_landscape("big.d4s", 514);
  make_landscape("half.d4s", 258);
  fs::resize_file(dir_ / "half.d4s", fs::file_size(dir_ / "half.d4s") / 2);
  script("small.scr", "LandscapeSizeSmall\n");
  struct Case {
    const char* name;
    const char* before;  // script lines before the load (and a script run before the file on the command line)
    const char* reason;  // the line of the message that says why (empty: any)
  };
  const Case cases[] = {
      {"notland.d4s", "", "Not a Dalvenor Landscape file."},
      {"big.d4s", "LandscapeSizeSmall\n", "Landscape file too big!"},
      {"half.d4s", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string said = "Error reading file: \"" + here_ + c.name + "\" " + c.reason;
    for (const char* keyword : {"LoadDEM", "LoadLandscape"}) {
      const std::string line = std::string(keyword) + " " + c.name;
      script("load.scr", std::string(c.before) + line + "\nHaze 20\n");
      EXPECT_EQ(run("-b load.scr"), 1) << err_;
      EXPECT_NE(err_.find(said), std::string::npos) << err_;
      EXPECT_NE(err_.find("load.scr\", line " + std::to_string(c.before[0] ? 4 : 3) + ": " + line + " [OK]"),
                std::string::npos)
          << err_;
    }
    EXPECT_EQ(run(std::string("-b ") + (c.before[0] ? "small.scr " : "") + c.name), 1) << err_;
    EXPECT_NE(err_.find(said), std::string::npos) << err_;
  }
  // The same landscape that fits loads, and the run succeeds.
  script("fits.scr", "LoadDEM big.d4s\n");
  EXPECT_EQ(run("-b fits.scr"), 0) << err_;
}

// A line that names no file does not quote an empty name: the message says that no file name was given, nothing is
// written, and the run fails. A picture switched on with no name is a script error that says so.
TEST_F(ProgramFailedLoads, ALineThatNamesNoFileSaysSo) {
  const struct {
    const char* line;
    std::string said;
  } cases[] = {
      {"SaveTarga", "Error writing file: no file name was given. [OK]"},
      {"SaveBMP24", "Error writing file: no file name was given. [OK]"},
      {"SaveJPG", "Error writing file: no file name was given. [OK]"},
      {"SavePCX", "Error writing file: no file name was given. [OK]"},
      {"LoadTarga", "Error reading file: no file name was given. [OK]"},
      {"LoadBMP", "Error reading file: no file name was given. [OK]"},
      {"LoadJPG24", "Error reading file: no file name was given. [OK]"},
      {"LoadStereoPair", "Error reading file: no file name was given. [OK]"},
      {"CloudLoad", "Error reading file: no file name was given. [OK]"},
      {"LoadBinaryDEM", "Error reading file: no file name was given. [OK]"},
      {"LoadDEM", "Error opening file: no file name was given. [OK]"},
      {"LoadScheme", "Error opening file: no file name was given. [OK]"},
      {"BackgroundOn\nRender",
       "Script error: the background picture is on, but no file name was given (BackgroundFile) [Continue]"},
      {"ForegroundOn\nRender",
       "Script error: the foreground picture is on, but no file name was given (ForegroundFile) [Continue]"},
  };
  // The files in the folder but the run's own standard streams (hidden stand-in files among them).
  const auto files = [this] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "out.txt" && e.path().filename() != "err.txt") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    script("none.scr", std::string("ImageSize 32 24\nAutoSaveOff\nRender\n") + c.line + "\n");
    const std::vector<std::string> before = files();
    EXPECT_EQ(run("-b none.scr"), 1) << err_;
    EXPECT_NE(err_.find(c.said), std::string::npos) << err_;
    EXPECT_EQ(err_.find("\"\""), std::string::npos) << err_;
    EXPECT_EQ(err_.find(" : "), std::string::npos) << err_;
    EXPECT_EQ(files(), before) << "no file is made";
  }
}
