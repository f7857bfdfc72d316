// The 8-bit image draped over the landscape as ground colours, and the 32-bit image rebuilt from it.
#include <gtest/gtest.h>

#include "tests/support/headless_host.h"
#include "engine/files/image_colormap.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/raster/frame_buffers.h"
#include "tests/support/engine_test.h"

namespace {

// Checks both directions between the image and the landscape: ground colours taken from the 8-bit
// image, and the 24-bit image rebuilt from the 8-bit one and its palette. Each test starts from a
// 16 by 16 image whose upper half is index 10 and lower half index 200. Image buffers, grid size
// and palette are globals, so TearDown frees the buffers and puts sizes and settings back for
// later tests.
class ImageColormapTest : public EngineTest {
 protected:
  void SetUp() override {
    render_settings.antialias_mode = 0;
    render_settings.flare_enabled = 0;
    display_depth = 24;
    frame_alloc_width = frame_alloc_height = 0;
    ASSERT_EQ(set_image_size(16, 16), 1);
    set_landscape_size(34, 34);
    for (int32_t y = 0; y < image_height; ++y)
      for (int32_t x = 0; x < image_width; ++x) vidmem8_row(y)[x] = static_cast<uint8_t>(y < 8 ? 10 : 200);
    PaletteEntry p[256];
    // Red equals the index, so a colour found later tells which pixel value it came from: index 10
    // is (10, 245, 7).
    for (int32_t i = 0; i < 256; ++i) p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
    set_palette(p, 0, 256);
  }
  void TearDown() override {
    free_vidmem24();
    free_vidmem8();
    frame_alloc_width = frame_alloc_height = 0;
    set_landscape_size(258, 258);
    reset_settings_defaults();
  }
  // As a member it exists before SetUp runs and until after TearDown, so messages raised at any
  // point of a test are caught.
  ScopedHeadlessHost host_;
};

TEST_F(ImageColormapTest, TopImageRowLiesOnTheLastGridRow) {
  image_to_colormap();
  // Image rows count downwards and grid rows upwards, so image row 0 ends up on row grid_height -
  // 1.
  const uint8_t top = cover_row(grid_height - 1)[0].color_class;
  const uint8_t bottom = cover_row(0)[0].color_class;
  // Ground colours made from an image lie in the upper half of the class numbers.
  EXPECT_GE(top, 128);
  EXPECT_GE(bottom, 128);
  EXPECT_NE(top, bottom);
  // The class's colour is close to the pixel's palette colour (the reduction may merge neighbours).
  EXPECT_NEAR(color_table[top].red, 10, 8);
  EXPECT_NEAR(color_table[bottom].red, 200, 8);
}

TEST_F(ImageColormapTest, RebuildsTrueColourAndNeedsTheBuffers) {
  rebuild_rgb_image();
  // Index 10 is (10, 245, 7), which packs as 0x0AF507. Row 15 holds index 200, so (200, 55, 7)
  // gives 0xC83707.
  EXPECT_EQ(vidmem24_row(0)[0], 0x0AF507u);
  EXPECT_EQ(vidmem24_row(15)[3], 0xC83707u);
  // The 24-bit buffer goes first, while the 8-bit one remains, so the message can only be about
  // the missing 24-bit image.
  free_vidmem24();
  rebuild_rgb_image();
  EXPECT_EQ(host_->messages.back().text, "This function requires 24-bit mode.");
  free_vidmem8();
  image_to_colormap();
  EXPECT_EQ(host_->messages.back().text, "View buffer not available!");
}

}  // namespace
