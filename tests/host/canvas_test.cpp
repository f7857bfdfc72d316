// Canvas rasters: a resize gives a raster of the new size at the canvas's depth, every pixel 0.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/host/canvas.h"

namespace {

struct ResizeCase {
  int32_t depth, width, height;
};

class CanvasResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(CanvasResize, ANewRasterHasTheNewSizeAndOnlyZeros) {
  const ResizeCase c = GetParam();
  Canvas canvas;
  canvas.depth = c.depth;
  canvas.resize(7, 5);
  // Drawn all over, then resized: nothing of the old picture is left.
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), uint8_t{0xAB});
  std::fill(canvas.rgb.begin(), canvas.rgb.end(), 0x123456u);
  canvas.resize(c.width, c.height);
  const size_t n = static_cast<size_t>(std::max(c.width, 0)) * static_cast<size_t>(std::max(c.height, 0));
  EXPECT_EQ(canvas.width, std::max(c.width, 0));
  EXPECT_EQ(canvas.height, std::max(c.height, 0));
  if (c.depth == 24) {
    ASSERT_EQ(canvas.rgb.size(), n);
    EXPECT_TRUE(canvas.pixels.empty());
    EXPECT_TRUE(std::all_of(canvas.rgb.begin(), canvas.rgb.end(), [](uint32_t v) { return v == 0; }));
  } else {
    ASSERT_EQ(canvas.pixels.size(), n);
    EXPECT_TRUE(canvas.rgb.empty());
    EXPECT_TRUE(std::all_of(canvas.pixels.begin(), canvas.pixels.end(), [](uint8_t v) { return v == 0; }));
  }
}

// Small and large rasters (a large block comes from its own pages), the same size again, and no size at all.
INSTANTIATE_TEST_SUITE_P(Sizes, CanvasResize,
                         ::testing::Values(ResizeCase{8, 7, 5}, ResizeCase{8, 340, 385}, ResizeCase{24, 7, 5},
                                           ResizeCase{24, 1600, 1200}, ResizeCase{24, 0, 3}, ResizeCase{8, -4, 9}));

}  // namespace
