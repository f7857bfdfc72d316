// Every settings field of either landscape header, one at a time at the extremes of its type: the file is either
// refused with a message or loads, and then a busy scene renders; no value reaches arithmetic that overflows
// (the sanitizers stop the test there).
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/landfiles/old_landscape_file.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/tree_classes.h"
#include "engine/raster/frame_buffers.h"
#include "engine/render/render_frame.h"
#include "tests/files/landscape_file_fixture.h"

using namespace landtest;

namespace {
using Bytes = std::vector<uint8_t>;

// The bits each field takes in turn: read as whole numbers the smallest, the largest, a large positive and a
// negative number; read as singles -0, a NaN, the largest finite single and minus infinity.
constexpr uint32_t kExtremes[] = {0x80000000u, 0x7FFFFFFFu, 0x7F7FFFFFu, 0xFF800000u};

void put_be32(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 24), b[at + 1] = static_cast<uint8_t>(v >> 16);
  b[at + 2] = static_cast<uint8_t>(v >> 8), b[at + 3] = static_cast<uint8_t>(v);
}

class HeaderFieldExtremes : public LandscapeFileTest {
 protected:
  // A scene that reaches shadows, haze, cliffs, trees in 3-D, clouds, stars and the moon, as the loads leave it.
  void busy_scene() {
    fill_grids(11);
    terrain_settings.tree_line = 700;
    terrain_settings.snow_line = 1500;
    for (int32_t tree_class = 56; tree_class <= 59; ++tree_class) tree_mask_add(tree_class, 1 | 2 | 4 | 8);
    tree_settings.trees_3d = 1;
    sun_moon_state.stars_enabled = sun_moon_state.moon_enabled = 1;
    render_settings.shadows_enabled = 1;
    set_camera(10 * 30.0f, -300.0f, 2500.0f);
    set_target(10 * 30.0f, 900.0f, 0.0f);
  }

  // Loads each file made from the original with one field changed; renders a small frame after each load.
  void load_each(const Bytes& original, size_t first, size_t end, const char* name,
                 void (*patch)(Bytes&, size_t, uint32_t)) {
    int32_t loaded = 0, refused = 0;
    for (size_t at = first; at < end; at += 4) {
      for (const uint32_t bits : kExtremes) {
        SCOPED_TRACE(::testing::Message() << "offset " << at << ", bits " << std::hex << bits);
        Bytes bytes = original;
        patch(bytes, at, bits);
        const std::string path = file(name);
        imgtest::write_bytes(path, bytes);
        host_->messages.clear();
        if (load_landscape(path.c_str()) == 0) {
          ++refused;
          EXPECT_FALSE(host_->messages.empty());
          continue;
        }
        ++loaded;
        ASSERT_EQ(set_image_size(16, 12), 1);
        render_frame(0, 1);
      }
    }
    // Most values load: the check refuses only what cannot be used.
    EXPECT_GT(loaded, refused);
  }
};

}  // namespace

TEST_F(HeaderFieldExtremes, OlderFormatFieldsLoadOrAreRefused) {
  busy_scene();
  const std::string good = file("good.dem");
  ASSERT_EQ(write_old_dem(good.c_str(), 0, 0, grid_width, grid_height), 1);
  Bytes original = imgtest::read_bytes(good);
  // The size block, every settings block and the tail, with sound values where 0 would be refused or draw
  // nothing.
  put_be32(original, 132, 1 | 2 | 4 | 8 | 16);
  put_be32(original, 228, 32);                           // focal length
  put_be32(original, 236, 700), put_be32(original, 240, 1500);  // tree and snow line
  put_be32(original, 256, 1), put_be32(original, 260, 1);        // shadows, night sky
  put_be32(original, 360, 1), put_be32(original, 364, 1), put_be32(original, 368, 1);  // sky, horizon, trees
  put_be32(original, 420, 45);                                    // cliff angle
  put_be32(original, 424, 1), put_be32(original, 436, 300);       // clouds at 300 metres
  put_be32(original, 504, 1);                                     // trees in 3-D
  for (size_t at : {464u, 544u}) put_be32(original, at, 64), put_be32(original, at + 4, 48);
  for (int32_t i = 0; i < 4; ++i) {
    patch32(original, 596 + 4 * i, 50);   // tree densities and sizes, little-endian in this header
    patch32(original, 612 + 4 * i, 120);
    put_be32(original, 628 + 4 * i, 15);
  }
  imgtest::write_bytes(good, original);
  ASSERT_EQ(load_landscape(good.c_str()), 2) << first_message(*host_);
  // The fields from the origin to the tail's last angle, the section offsets among them too.
  load_each(original, 164, 716, "field.dem", put_be32);
}

TEST_F(HeaderFieldExtremes, CurrentFormatFieldsLoadOrAreRefused) {
  busy_scene();
  const std::string good = file("good.d4s");
  ASSERT_EQ(save_dl4_file(good.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const Bytes original = imgtest::read_bytes(good);
  ASSERT_EQ(load_landscape(good.c_str()), 2) << first_message(*host_);
  // The settings snapshot, but for the section offsets it holds (cloud pattern and colours, picture names).
  load_each(original, 236, 376, "field.d4s", patch32);
  load_each(original, 384, 844, "field.d4s", patch32);
  load_each(original, 852, 860, "field.d4s", patch32);
}
