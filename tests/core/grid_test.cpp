// Landscape grids: row tables, fills, resizing with out-of-memory injection, flat landscapes and the default terrain.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/command_ids.h"
#include "engine/core/landscape_names.h"
#include "tests/support/headless_host.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "tests/support/engine_test.h"

namespace {

// The grids and their size fields are globals, so each test starts from a 258 x 258 landscape and
// puts that size back for the next one. The host is a member because it must exist before SetUp
// resizes and outlive the resize in TearDown.
class GridTest : public EngineTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(set_landscape_size(258, 258), 1);
  }
  void TearDown() override { set_landscape_size(258, 258); }
  ScopedHeadlessHost host_;
};

TEST_F(GridTest, RowTableIsZeroedAndNullTerminated) {
  RowTable t = alloc_rows(7, 5, 4);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t[5], nullptr);
  for (int r = 0; r < 5; ++r) {
    // Rows lie back to back in one block without padding: 7 cells of 4 bytes put row r at byte r *
    // 28.
    EXPECT_EQ(static_cast<uint8_t*>(t[r]) - static_cast<uint8_t*>(t[0]), r * 28);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(row_of<uint32_t>(t, r)[c], 0u);
  }
  free_rows(t);
  free_rows(nullptr);
}

TEST_F(GridTest, RowTableAllocationFailureLeavesNothing) {
  const long live = host_->live_blocks;
  host_->fail_after = 1;  // the pointer table succeeds, the block fails
  EXPECT_EQ(alloc_rows(10, 10, 2), nullptr);
  // An unchanged block count shows that the pointer table, which was allocated first, is given
  // back when the block fails.
  EXPECT_EQ(host_->live_blocks, live);
  // With 0 the very first allocation fails, so there is no pointer table to give back.
  host_->fail_after = 0;
  EXPECT_EQ(alloc_rows(10, 10, 2), nullptr);
  EXPECT_EQ(host_->live_blocks, live);
}

TEST_F(GridTest, FillsAndCopiesIgnoreNonPositiveCounts) {
  uint16_t a[4] = {1, 2, 3, 4}, b[4] = {9, 9, 9, 9};
  // The count comes before the value. A negative count converted to an unsigned size would become
  // huge, so it has to be caught while still signed.
  fill_u16(a, 0, 7);
  fill_u16(a, -3, 7);
  copy_u16(a, b, 0);
  copy_u16(a, b, -1);
  fill_u8(a, -1, 0);
  copy_u8(a, b, -2);
  fill_u32(a, -1, 0);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(b[0], 9);
  // The source comes first: b receives 1, 2, 3 and its fourth cell keeps 9, which shows that the
  // count is in cells, not bytes.
  copy_u16(a, b, 3);
  EXPECT_EQ(b[2], 3);
  EXPECT_EQ(b[3], 9);
  uint32_t w[3] = {};
  fill_u32(w, 2, 0xDEADBEEF);
  EXPECT_EQ(w[1], 0xDEADBEEFu);
  EXPECT_EQ(w[2], 0u);
}

TEST_F(GridTest, DefaultLandscapeShape) {
  EXPECT_EQ(grid_width, 258);
  EXPECT_EQ(land_width, 256);
  // The land is two cells narrower than the grid, and the side fields hold the land's larger and
  // smaller side plus one: 258 gives 256, then 257.
  EXPECT_EQ(land_max_side, 257);
  EXPECT_EQ(land_min_side, 257);
  for (int r = 0; r < grid_height; ++r) {
    const int16_t* row = elevation_row(r);
    for (int c = 0; c < grid_width; ++c) {
      const bool in_pyramid = r >= 121 && r <= 135 && c >= 121 && c <= 135;
      if (in_pyramid) {
        // k counts square rings around the peak at (128, 128): the peak is 240, each ring is 30
        // lower, and the outermost, k = 7, is 240 - 210 = 30.
        const int k = std::max(std::abs(r - 128), std::abs(c - 128));
        EXPECT_EQ(row[c], 240 - 30 * k) << r << "," << c;
      } else {
        EXPECT_GE(row[c], 1);
        EXPECT_LE(row[c], 4);
      }
    }
  }
  EXPECT_EQ(elevation_row(128)[128], 240);
}

TEST_F(GridTest, SameSizeKeepsCoverAndShadeButReplacesElevations) {
  cover_row(5)[6] = {50, 72};
  shade_row(7)[8] = 0x1FF;
  elevation_row(9)[9] = 5000;
  RowTable before = cover_rows;
  EXPECT_EQ(set_landscape_size(258, 258), 1);
  // The same row table shows that a resize to the current size reuses the cover grid. Only the
  // elevations are made anew, so the 5000 at (9, 9) falls back to the low ground outside the
  // pyramid.
  EXPECT_EQ(cover_rows, before);
  EXPECT_EQ(cover_row(5)[6].color_class, 50);
  EXPECT_EQ(shade_row(7)[8], 0x1FF);
  EXPECT_LE(elevation_row(9)[9], 4);
}

TEST_F(GridTest, ResizeToNonSquareSetsSizeFieldsAndZeroesGrids) {
  ASSERT_EQ(set_landscape_size(302, 202), 1);
  EXPECT_EQ(grid_width, 302);
  EXPECT_EQ(grid_height, 202);
  EXPECT_EQ(land_width, 300);
  EXPECT_EQ(land_height, 200);
  EXPECT_EQ(land_max_side, 301);
  EXPECT_EQ(land_min_side, 201);
  EXPECT_EQ(grid_alloc_width, 302);
  EXPECT_EQ(elevation_row(100)[150], 240);  // pyramid centred at (100, 150)
  // Row 201, column 301 is the last cell of the 302 x 202 grid, so swapped width and height would
  // show here.
  EXPECT_EQ(cover_row(201)[301].color_class, 0);
  EXPECT_EQ(min_elevation_rows[202], nullptr);
}

TEST_F(GridTest, OutOfMemoryKeepsTheLandscape) {
  elevation_row(3)[3] = 1234;
  cover_row(3)[3] = {56, 35};
  const RowTable elevations = elevation_rows;
  // Each grid is one pointer table and one block; fail the third grid's block.
  for (long fail_after : {0L, 1L, 2L, 5L, 7L}) {
    // The number is how many allocations succeed first. At two per grid, 0 and 1 fail the first
    // grid's table and block, 2 the second grid's table, 5 the third grid's block and 7 the
    // fourth's.
    host_->fail_after = fail_after;
    EXPECT_EQ(set_landscape_size(514, 514), 0) << fail_after;
    host_->fail_after = -1;
    EXPECT_EQ(grid_width, 258);
    EXPECT_EQ(land_width, 256);
    // The old table and cells must survive, so a resize may release the old grids only once it has
    // all the new ones.
    EXPECT_EQ(elevation_rows, elevations);
    EXPECT_EQ(elevation_row(3)[3], 1234);
    EXPECT_EQ(cover_row(3)[3].object, 35);
  }
}

TEST_F(GridTest, InvalidSizesAreRefused) {
  // A width of 2 would leave no land, as the land is two cells narrower than the grid. 8195 is one
  // more than the size the next test asks for.
  for (auto [x, y] : {std::pair{2, 258}, {258, 0}, {-5, -5}, {8195, 258}, {258, 100000}}) {
    EXPECT_EQ(set_landscape_size(x, y), 0) << x << "x" << y;
    EXPECT_EQ(grid_width, 258);
  }
}

TEST_F(GridTest, LargestSizeComputesBytesIn64Bits) {
  // 8194 x 8194 x 2 bytes fits in 32 bits, but the size must not be computed in 16 or wrap;
  // with allocations refused above 64 MiB the request fails cleanly and the landscape stays.
  host_->fail_at_size = 64u << 20;
  // Even at one byte a cell the grid needs 67141636 bytes, just over the 67108864 allowed.
  EXPECT_EQ(set_landscape_size(8194, 8194), 0);
  EXPECT_EQ(grid_width, 258);
}

TEST_F(GridTest, NewFlatland) {
  struct Case {
    int32_t command, result, width, region;
  } cases[] = {{kCmdLandSizeLarge, 1, 514, 2},
               {kCmdLandSizeSmall, 1, 258, 2},
               {kCmdLandSizeAutomatic, 1, 258, 1},
               {1000, 0, 258, 1}};
  // The cases run in order on shared state: the last two expect the width of 258 that the small
  // size left behind, since neither of them resizes.
  for (const auto& c : cases) {
    set_landscape_name("Something");
    if (c.command == 1000) region_mode = 1;
    EXPECT_EQ(new_flatland(c.command), c.result) << c.command;
    // The name becomes "Flatland" even when the command is refused with 0.
    EXPECT_STREQ(landscape_name, "Flatland");
    EXPECT_EQ(grid_width, c.width);
    EXPECT_EQ(region_mode, c.region);
  }
  // An unknown command leaves region_mode alone.
  region_mode = 2;
  EXPECT_EQ(new_flatland(42), 0);
  EXPECT_EQ(region_mode, 2);
  // 1059 keeps the grid contents.
  elevation_row(1)[1] = 777;
  EXPECT_EQ(new_flatland(kCmdLandSizeAutomatic), 1);
  // Unlike set_landscape_size with an unchanged size, this command does not even replace the
  // elevations.
  EXPECT_EQ(elevation_row(1)[1], 777);
}

TEST_F(GridTest, ClearGrids) {
  cover_row(10)[10] = {1, 2};
  // This is the last cell of the grid, so a clear that stops a row or a column short would show.
  shade_row(257)[257] = 3;
  clear_colors();
  clear_shades();
  clear_elevations();
  EXPECT_EQ(cover_row(10)[10].object, 0);
  EXPECT_EQ(shade_row(257)[257], 0);
  EXPECT_EQ(elevation_row(128)[128], 0);
}

}  // namespace
