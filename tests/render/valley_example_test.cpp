// The shipped example session examples/valley.d4s: it carries the cloud pattern the program makes, so that
// switching clouds on after opening it puts clouds in its sky.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/targa.h"
#include "engine/landfiles/landscape_open_save.h"
#include "tests/render/terrain_render_fixture.h"

TEST_F(TerrainRenderTest, ShippedValleyHasTheProgramsCloudPatternAndShowsClouds) {
  init_clouds();  // the pattern the program makes at start-up
  const std::vector<uint8_t> made(cloud_pattern, cloud_pattern + kCloudPatternBytes);
  std::memset(cloud_pattern, 0, kCloudPatternBytes);
  ASSERT_EQ(load_landscape(DALVENOR_EXAMPLES "/valley.d4s"), 2);
  EXPECT_TRUE(std::equal(made.begin(), made.end(), cloud_pattern));

  image(160, 120);
  clouds_enabled = 1;
  ASSERT_EQ(render_start(), 1);
  int32_t cloud_pixels = 0;
  for (int32_t y = 0; y < image_height; ++y)
    for (int32_t x = 0; x < image_width; ++x) cloud_pixels += (px(x, y) >> 24) == 76;
  EXPECT_GT(cloud_pixels, image_width * image_height / 20);
  const std::string path = (artifact_dir() / "valley_clouds.tga").string();
  EXPECT_EQ(targa_save_frame(path.c_str()), 1);
  clouds_enabled = 0;
}
