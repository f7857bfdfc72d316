// A landscape smaller than the grid, loaded by the dalvenor program without windows after a larger one: placed by
// its origin, or refused with the reason and a failed run when its origin lies outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "tests/app/program_run_fixture.h"

namespace {

namespace fs = std::filesystem;

class ProgramLandscapePlacement : public ProgramRun {
 protected:
  // name in the folder: side by side samples about the elevation, 30 metres apart, with the origin at (x, y), saved
  // with fixed sizes (a smaller file loaded after it is placed in the grid, not given a grid of its own size).
  void make_landscape(const char* name, int32_t side, int16_t elevation, int32_t x, int32_t y) {
    region_mode = 2;
    ASSERT_EQ(set_landscape_size(side, side), 1);
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>(elevation + (r * c) % 97);
    landscape_view.origin_x = x;
    landscape_view.origin_y = y;
    grid_spacing_x = grid_spacing_y = 30.0f;
    const int32_t saved = save_dl4_file((dir_ / name).c_str(), 1, 1, 0, 1, 0, 0, 0, 0);
    set_landscape_size(258, 258);
    region_mode = 1;
    landscape_view.origin_x = landscape_view.origin_y = 0;
    ASSERT_EQ(saved, 1);
  }
};

// A landscape of the grid's size, then the smaller one, by a script and on the command line: the question is answered
// "Auto" and says so, and the smaller landscape is placed by its origin; an origin outside the larger landscape fails
// the load and the run with the reason.
TEST_F(ProgramLandscapePlacement, WithoutWindowsASmallerLandscapeIsPlacedByItsOriginOrTheRunFails) {
  make_landscape("large.d4s", 258, 100, 0, 0);
  script("ld.scr", "AutoSaveOff\nImageSize 64 48\nLoadDEM large.d4s\nRender\nSaveTarga before.tga\nLoadDEM small.d4s\nRender\nSaveTarga after.tga\n");
  struct Case {
    const char* what;
    int32_t x, y;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"inside", 30 * 100, 30 * 50, 0, "Choose placement mode: [Auto]"},
      {"outside", 30 * 300, 0, 1, "Landscape outside of current region! [OK]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_landscape("small.d4s", 18, 900, c.x, c.y);
    EXPECT_EQ(run("-b ld.scr"), c.status) << err_;
    EXPECT_NE(err_.find("Choose placement mode: [Auto]"), std::string::npos) << err_;
    EXPECT_NE(err_.find(c.said), std::string::npos) << err_;
    EXPECT_EQ(err_.find("[Manual]"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("Landscape outside of current region!") == std::string::npos, c.status == 0) << err_;
    EXPECT_TRUE(fs::exists(dir_ / "after.tga")) << "the script goes on with the landscape it has";
    EXPECT_EQ(run("-b large.d4s small.d4s"), c.status) << err_;
    EXPECT_NE(err_.find(c.said), std::string::npos) << err_;
  }
}

}  // namespace
