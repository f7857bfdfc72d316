// Settings a landscape file's header brings in, checked against the ranges scripts use: a value that would
// overflow refuses the whole file with a message naming the file, the setting, the value and the range, and
// nothing of the file is loaded; values at the edges load and render.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/setting_ranges.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/landfiles/old_landscape_file.h"
#include "engine/render/render_frame.h"
#include "tests/files/landscape_file_fixture.h"

using namespace landtest;

namespace {
using Bytes = std::vector<uint8_t>;

struct Case {
  const char* what;
  size_t offset;
  uint32_t bits;        // the stored field (an i32, or an f32's bits)
  const char* message;  // what follows the path's line
};

uint32_t f32_bits(float v) {
  uint32_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

void put_be32(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 24), b[at + 1] = static_cast<uint8_t>(v >> 16);
  b[at + 2] = static_cast<uint8_t>(v >> 8), b[at + 3] = static_cast<uint8_t>(v);
}

// The stored value nearest to the edge that still lies inside the row's range.
float f32_edge(const SettingRange& r, const HeaderSettingUse& use, bool high) {
  float f = static_cast<float>((high ? r.high : r.low) / use.factor);
  while (!setting_in_range(r, static_cast<double>(f) * use.factor)) f = std::nextafter(f, high ? -INFINITY : INFINITY);
  return f;
}
}  // namespace

TEST_F(LandscapeFileTest, CurrentFormatSettingsOutOfRangeRefuseTheFile) {
  fill_grids(3);
  const std::string good = file("good.d4s");
  ASSERT_EQ(save_dl4_file(good.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const Bytes original = imgtest::read_bytes(good);
  const Case cases[] = {
      {"tree line", 460, 100000001u, "TreeLine: 100000001 is out of range (-100000000 to 100000000)"},
      {"snow line", 456, static_cast<uint32_t>(INT_MIN), "SnowLine: -2147483648 is out of range"},
      {"line roughness", 464, 10000001u, "Dither: 10000001 is out of range (-10000000 to 10000000)"},
      {"pine size", 572, static_cast<uint32_t>(-1000000001), "TreeSize: -1000000001 is out of range"},
      {"dither amount", 716, 20000000u, "PixelDither: 20000000 is out of range"},
      {"no lens", 276, f32_bits(0.0f), "FocalLength: 0 is out of range (1 to 2147483520)"},
      {"lens not a number", 276, f32_bits(std::numeric_limits<float>::quiet_NaN()), "FocalLength: nan is out of range"},
      {"lens of a focal length 0.5", 276, f32_bits(0.5f / 16.0f), "FocalLength: 0.5 is out of range"},
      {"camera altitude", 244, f32_bits(2e9f), "CameraZ: 2000000000 is out of range (-1000000000 to 1000000000)"},
      {"camera height", 260, f32_bits(-INFINITY), "CameraHeight: -inf is out of range"},
      {"cliff angle", 484, static_cast<uint32_t>(INT_MIN),
       "CliffThreshold: -2147483648 is out of range (-1000000000 to 1000000000)"},
  };
  // The current landscape: another size, grids, colours and settings.
  ASSERT_EQ(set_landscape_size(20, 20), 1);
  fill_grids(77);
  terrain_settings.tree_line = 123;
  const Fingerprint before = fingerprint();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = original;
    patch32(bytes, c.offset, c.bits);
    const std::string path = file("bad.d4s");
    imgtest::write_bytes(path, bytes);
    host_->messages.clear();
    EXPECT_EQ(load_landscape(path.c_str()), 0);
    ASSERT_EQ(host_->messages.size(), 1u);
    const std::string expected = "Error reading file: \"" + path + "\"\n" + c.message;
    EXPECT_EQ(host_->messages[0].text.rfind(expected, 0), 0u) << host_->messages[0].text;
    EXPECT_TRUE(fingerprint() == before);
  }
  // The untouched file loads.
  host_->messages.clear();
  EXPECT_EQ(load_landscape(good.c_str()), 2);
  EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
}

TEST_F(LandscapeFileTest, OlderFormatSettingsOutOfRangeRefuseTheFileWhenTheirBlockIsPresent) {
  fill_grids(4);
  const std::string good = file("good.dem");
  ASSERT_EQ(write_old_dem(good.c_str(), 0, 0, grid_width, grid_height), 1);
  Bytes original = imgtest::read_bytes(good);
  // Settings blocks 1 and 3 present, with a sound focal length and image size.
  put_be32(original, 132, 1 | 2 | 8);
  put_be32(original, 228, 32);
  put_be32(original, 544, 64);
  put_be32(original, 548, 48);
  struct OldCase {
    const char* what;
    uint32_t presence;
    size_t offset;
    uint32_t value;
    bool little_endian;
    const char* message;  // null: the file loads
  };
  const OldCase cases[] = {
      {"tree line", 1 | 2 | 8, 236, 300000000u, false, "TreeLine: 300000000 is out of range"},
      {"no focal length", 1 | 2 | 8, 228, 0u, false, "FocalLength: 0 is out of range"},
      // Past the largest single below 2^31: the lens scale made of it would be saved as a focal length of 2^31.
      {"focal length past a single's", 1 | 2 | 8, 228, 2147483600u, false,
       "FocalLength: 2147483600 is out of range (1 to 2147483520)"},
      {"camera altitude", 1 | 2 | 8, 200, static_cast<uint32_t>(-2000000000), false, "CameraZ: -2000000000 is out"},
      {"tree size, stored little-endian", 1 | 2 | 8, 616, 2000000000u, true, "TreeSize: 2000000000 is out of range"},
      {"dither amount without block 1", 1 | 8, 284, 20000000u, false, nullptr},
      {"tree size without block 3", 1 | 2, 612, 2147483647u, true, nullptr},
      {"cliff angle", 1 | 2 | 4 | 8, 420, static_cast<uint32_t>(INT_MIN), false, "CliffThreshold: -2147483648 is out"},
      {"cliff angle without block 2", 1 | 2 | 8, 420, static_cast<uint32_t>(INT_MIN), false, nullptr},
      {"sky intensity", 1 | 2 | 8, 664, static_cast<uint32_t>(-1870897152), false, "sky_intensity: -1870897152 is out"},
      {"flat intensity below 0", 1 | 2 | 8, 660, static_cast<uint32_t>(-1), false, "flat_intensity: -1 is out"},
  };
  ASSERT_EQ(set_landscape_size(20, 20), 1);
  fill_grids(78);
  Fingerprint before = fingerprint();
  for (const OldCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = original;
    put_be32(bytes, 132, c.presence);
    if (c.little_endian) {
      patch32(bytes, c.offset, c.value);
    } else {
      put_be32(bytes, c.offset, c.value);
    }
    const std::string path = file("bad.dem");
    imgtest::write_bytes(path, bytes);
    host_->messages.clear();
    if (!c.message) {
      EXPECT_EQ(load_landscape(path.c_str()), 2);
      EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
      before = fingerprint();  // what the next refused file must leave
      continue;
    }
    EXPECT_EQ(load_landscape(path.c_str()), 0);
    ASSERT_EQ(host_->messages.size(), 1u);
    const std::string expected = "Error reading file: \"" + path + "\"\n" + c.message;
    EXPECT_EQ(host_->messages[0].text.rfind(expected, 0), 0u) << host_->messages[0].text;
    EXPECT_TRUE(fingerprint() == before);
  }
  // The intensities at the edges of their range load and render (the sky is drawn with them).
  for (const int32_t edge : {1000000, 0}) {
    SCOPED_TRACE(edge);
    Bytes bytes = original;
    put_be32(bytes, 660, static_cast<uint32_t>(edge));
    put_be32(bytes, 664, static_cast<uint32_t>(edge));
    const std::string path = file("edge.dem");
    imgtest::write_bytes(path, bytes);
    host_->messages.clear();
    ASSERT_EQ(load_landscape(path.c_str()), 2);
    EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
    render_settings.sky_enabled = render_settings.horizon_enabled = 1;
    ASSERT_EQ(set_image_size(16, 16), 1);
    EXPECT_EQ(render_frame(0, 1), 1);
  }
}

// A file with every ranged setting at one edge of its range loads, keeps the values and renders a frame.
TEST_F(LandscapeFileTest, SettingsAtTheEdgesOfTheirRangesLoadAndRender) {
  fill_grids(5);
  const std::string good = file("edges.d4s");
  ASSERT_EQ(save_dl4_file(good.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const Bytes original = imgtest::read_bytes(good);
  for (const bool high : {false, true}) {
    SCOPED_TRACE(high ? "high" : "low");
    Bytes bytes = original;
    for (const SettingRange* r = setting_ranges; r->name; ++r) {
      const HeaderSettingUse& use = r->current;
      for (int32_t k = 0; k < use.count; ++k) {
        const uint32_t bits = use.is_f32 ? f32_bits(f32_edge(*r, use, high))
                                         : static_cast<uint32_t>(static_cast<int32_t>(high ? r->high : r->low));
        patch32(bytes, use.offset + 4 * k, bits);
      }
    }
    imgtest::write_bytes(good, bytes);
    host_->messages.clear();
    ASSERT_EQ(load_landscape(good.c_str()), 2);
    EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
    EXPECT_EQ(terrain_settings.tree_line, high ? 100000000 : -100000000);
    EXPECT_EQ(tree_settings.tree_size[3], high ? 1000000000 : -1000000000);
    // Flat trees and a small frame keep the giant forest quick.
    tree_settings.trees_3d = 0;
    ASSERT_EQ(set_image_size(16, 16), 1);
    EXPECT_EQ(render_frame(0, 1), 1);
  }
}

// A contrast beyond 0 to 255 in a file loads as it is stored, and lights the frame as the nearer end of that range
// does: above 255 the ambient share would go negative and the frame would come out white.
TEST_F(LandscapeFileTest, AContrastBeyondItsRangeLightsAsTheNearerEnd) {
  fill_grids(6);
  const std::string path = file("contrast.d4s");
  ASSERT_EQ(save_dl4_file(path.c_str(), 1, 1, 0, 1, 1, 1, 1, 1), 1);
  const Bytes original = imgtest::read_bytes(path);
  struct Lit {
    int32_t sun[3], ambient[3];
    bool operator==(const Lit&) const = default;
  };
  const auto lit_at = [&](int32_t stored) {
    Bytes bytes = original;
    patch32(bytes, 304, static_cast<uint32_t>(stored));
    imgtest::write_bytes(path, bytes);
    host_->messages.clear();
    EXPECT_EQ(load_landscape(path.c_str()), 2);
    EXPECT_TRUE(host_->messages.empty()) << first_message(*host_);
    EXPECT_EQ(light_state.contrast, stored);
    const LightState& l = light_state;
    return Lit{{l.sun_light_r, l.sun_light_g, l.sun_light_b}, {l.ambient_light_r, l.ambient_light_g, l.ambient_light_b}};
  };
  const Lit full = lit_at(255), none = lit_at(0);
  for (const int32_t above : {256, 300, INT_MAX}) EXPECT_TRUE(lit_at(above) == full) << above;
  for (const int32_t below : {-1, INT_MIN}) EXPECT_TRUE(lit_at(below) == none) << below;
  for (const int32_t factor : full.ambient) EXPECT_GE(factor, 0);
}
