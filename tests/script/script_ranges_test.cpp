// Script numbers against the shared table of setting ranges: a value that would overflow is refused as a script
// error naming the keyword, the value and the range, with the setting unchanged; every other value is stored as
// it comes, or clamped where the command clamps; frames render after the widest values the table accepts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/script_codes.h"
#include "engine/script/script_keywords.h"
#include "engine/script/script_runner.h"
#include "engine/core/setting_ranges.h"
#include "engine/raster/frame_buffers.h"
#include "engine/render/lighting.h"
#include "engine/scene/cloud_pattern.h"
#include "tests/script/script_test_fixture.h"

namespace {

namespace fs = std::filesystem;

// The frame buffers the image-size lines allocate are freed again.
class ScriptRanges : public ScriptTest {
 protected:
  void TearDown() override {
    free_vidmem24();
    free_vidmem8();
    ScriptTest::TearDown();
  }
};

enum class Kind { kRefused, kTaken };

struct Case {
  const char* line;
  Kind kind;
  std::function<double()> setting;
  double expected;  // the setting after a line that is taken
};

double lens() { return lens_state.focal_length; }

TEST_F(ScriptRanges, OverflowingValuesAreRefusedAndOthersStoredOrClamped) {
  const Case cases[] = {
      // Refused: the value would overflow (or, for the focal length, divide by zero). The range is checked on the
      // number as written, so a number just past an edge is refused even where the single a command takes would
      // round it onto the edge.
      {"TreeLine 2147483520", Kind::kRefused, [] { return terrain_settings.tree_line; }, 0},
      {"TreeLine 100000001", Kind::kRefused, [] { return terrain_settings.tree_line; }, 0},
      {"CameraZ 1000000010", Kind::kRefused, [] { return camera_state.camera_z; }, 0},
      {"FocalLength 0.99999999", Kind::kRefused, lens, 0},
      // Past the largest single below 2^31, which no command takes: refused as out of range, not as a line that
      // cannot be read.
      {"FocalLength 2147483647", Kind::kRefused, lens, 0},
      {"FocalLength 2147483584", Kind::kRefused, lens, 0},
      {"FocalLength 3e9", Kind::kRefused, lens, 0},
      {"TreeLine 2147483647", Kind::kRefused, [] { return terrain_settings.tree_line; }, 0},
      {"SnowLine -100000008", Kind::kRefused, [] { return terrain_settings.snow_line; }, 0},
      {"Dither 10000001", Kind::kRefused, [] { return terrain_settings.line_roughness; }, 0},
      {"CameraZ 2e9", Kind::kRefused, [] { return camera_state.camera_z; }, 0},
      {"CameraXYZ 1 2 -1.5e9", Kind::kRefused, [] { return camera_state.camera_x; }, 0},
      {"CameraHeight 1000000064", Kind::kRefused, [] { return camera_state.camera_height; }, 0},
      {"TreeCactusSize 2e9", Kind::kRefused, [] { return tree_settings.tree_size[2]; }, 0},
      {"PixelDitherOrdered 10000001", Kind::kRefused, [] { return render_settings.dither_amount; }, 0},
      {"FocalLength 0.5", Kind::kRefused, lens, 0},
      {"FocalLength", Kind::kRefused, lens, 0},
      {"FocalLength -16", Kind::kRefused, lens, 0},
      {"CliffThreshold -2147483648", Kind::kRefused, [] { return terrain_settings.cliff_angle; }, 0},
      {"CliffThreshold 1000000064", Kind::kRefused, [] { return terrain_settings.cliff_angle; }, 0},
      // Taken at the edges of those ranges.
      {"TreeLine -100000000", Kind::kTaken, [] { return terrain_settings.tree_line; }, -100000000},
      {"SnowLine 100000000.9", Kind::kTaken, [] { return terrain_settings.snow_line; }, 100000000},
      {"CameraZ -1e9", Kind::kTaken, [] { return camera_state.camera_z; }, -1e9},
      {"PixelDitherRandom -10000000", Kind::kTaken, [] { return render_settings.dither_amount; }, -10000000},
      {"FocalLength 1", Kind::kTaken, lens, 1},
      {"FocalLength 2147483520", Kind::kTaken, lens, 2147483520},
      {"CliffThreshold -1000000000", Kind::kTaken, [] { return terrain_settings.cliff_angle; }, -1000000000},
      // Stored as they come.
      {"Tree3Density -2147483520", Kind::kTaken, [] { return tree_settings.tree_density[2]; }, -2147483520},
      {"TreePalmSize 1e9", Kind::kTaken, [] { return tree_settings.tree_size[0]; }, 1000000000},
      {"SunDeclination 95", Kind::kTaken, [] { return light_state.sun_declination; }, 95},
      {"SunAzimuth -2147483520", Kind::kTaken, [] { return light_state.sun_azimuth; }, -2147483520.0},
      {"CliffThreshold 120", Kind::kTaken, [] { return terrain_settings.cliff_angle; }, 120},
      {"Haze 2147483520", Kind::kTaken, [] { return render_settings.haze_density; }, 2147483520},
      {"SetColorContrast -1", Kind::kTaken, [] { return light_state.contrast; }, -1},
      {"RenderRange -2147483648", Kind::kTaken, [] { return render_settings.render_range; }, INT_MIN},
      {"FrTextureDepth 17", Kind::kTaken, [] { return max_detail_depth; }, 17},
      {"CloudAltitude 1e6", Kind::kTaken, [] { return cloud_settings.cloud_altitude; }, 1000000},
      {"Temporary -5", Kind::kTaken, [] { return terrain_settings.strata_warp; }, -5},
      {"SetAltitude 0 0 40000", Kind::kTaken, [] { return elevation_row(0)[0]; }, 40000 - 65536},  // 16 bits
      // Clamped by the command.
      {"ImageSize 10 10", Kind::kTaken, [] { return image_width * 10000 + image_height; }, 16 * 10000 + 16},
      {"ImageSize", Kind::kTaken, [] { return image_width * 10000 + image_height; }, 16 * 10000 + 16},
      {"FieldOfView 0", Kind::kTaken, lens, 1833},
      {"CloudDensity 150", Kind::kTaken, [] { return cloud_settings.cloud_density; }, 100},
      {"CliffStrataThickness -3", Kind::kTaken, [] { return terrain_settings.strata_thickness; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    host->messages.clear();
    host->yes_no_answers = {1};
    const double before = c.setting();
    EXPECT_EQ(line(c.line), 1);
    if (c.kind == Kind::kRefused) {
      ASSERT_EQ(host->messages.size(), 1u);
      const std::string& text = host->messages[0].text;
      const std::string keyword = std::string(c.line).substr(0, std::string(c.line).find(' '));
      EXPECT_EQ(text.rfind("Script error: " + keyword + ": ", 0), 0u) << text;
      EXPECT_NE(text.find(" is out of range ("), std::string::npos) << text;
      EXPECT_EQ(c.setting(), before);
    } else {
      EXPECT_TRUE(host->messages.empty()) << (host->messages.empty() ? "" : host->messages[0].text);
      EXPECT_EQ(c.setting(), c.expected);
    }
  }
  // The message names the value as given and the range; Cancel stops the script.
  host->messages.clear();
  host->yes_no_answers = {0};
  EXPECT_EQ(line("TreeLine 2147483520"), -1);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "Script error: TreeLine: 2147483520 is out of range (-100000000 to 100000000)");
  // The range the message states is what the command takes: its high edge is taken, the whole number above refused.
  host->messages.clear();
  host->yes_no_answers = {1};
  EXPECT_EQ(line("FocalLength 2147483647"), 1);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "Script error: FocalLength: 2147483647 is out of range (1 to 2147483520)");
  // A number refused just past an edge is shown as it was given, never as the edge the range takes.
  host->messages.clear();
  EXPECT_EQ(line("CameraZ 1000000000.5"), 1);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "Script error: CameraZ: 1000000000.5 is out of range (-1000000000 to 1000000000)");
  host->messages.clear();
  EXPECT_EQ(line("FocalLength 2147483520"), 1);
  EXPECT_TRUE(host->messages.empty());
  EXPECT_EQ(lens_state.focal_length, 2147483520);
}

// The image size is clamped to 16..8192 a side; a size whose buffers cannot be had (anti-aliasing doubles them
// beyond 8192) is a script error and the image keeps its size.
TEST_F(ScriptRanges, ImageSizeIsClampedAndRefusedOnlyWhenItsBuffersCannotBeHad) {
  render_settings.antialias_mode = 0;
  EXPECT_EQ(line("ImageSize 100000 20"), 1);
  EXPECT_TRUE(host->messages.empty());
  EXPECT_EQ(image_width, 8192);
  EXPECT_EQ(image_height, 20);
  ASSERT_EQ(line("ImageSize 64 48"), 1);
  render_settings.antialias_mode = 1;
  host->yes_no_answers = {1, 1};
  EXPECT_EQ(line("ImageSize 100000 20"), 1);
  ASSERT_EQ(host->messages.size(), 2u);
  EXPECT_EQ(host->messages[1].text, "Script error: ImageSize 100000 20");
  EXPECT_EQ(image_width, 64);
  EXPECT_EQ(image_height, 48);
}

// Every row names keyword codes that exist with a number the line has, and sane header places; a row no keyword
// sets is in a header.
TEST_F(ScriptRanges, TableRowsAreWellFormed) {
  int32_t rows = 0;
  for (const SettingRange* r = setting_ranges; r->name; ++r, ++rows) {
    SCOPED_TRACE(r->name);
    EXPECT_LT(r->low, r->high);
    // Each edge is a single, and a whole 32-bit number: a number within the range, rounded to the single a
    // command takes, stays within it.
    for (const double edge : {r->low, r->high}) {
      EXPECT_EQ(static_cast<double>(static_cast<float>(edge)), edge);
      EXPECT_GE(edge, -2147483648.0);
      EXPECT_LT(edge, 2147483648.0);
    }
    EXPECT_TRUE(r->script[0].code != 0 || r->current.offset != 0 || r->older.offset != 0);
    for (const ScriptNumberUse& use : r->script) {
      if (use.code == 0) break;
      EXPECT_GE(use.code, kScriptCodeFirst);
      EXPECT_LE(use.code, kScriptCodeLast);
      EXPECT_GE(use.number, 0);
      EXPECT_LT(use.number, 3);
    }
    if (r->current.offset) {
      EXPECT_GE(r->current.offset, 236);
      EXPECT_LE(r->current.offset + 4 * r->current.count, 860);
    }
    if (r->older.offset) {
      EXPECT_GE(r->older.offset, 164);
      EXPECT_LE(r->older.offset + 4 * r->older.count, 716);
      EXPECT_NE(r->older.block, 0u);
    }
  }
  EXPECT_GT(rows, 0);
}

// The keyword of a code, as the table spells it (without its trailing blank).
std::string keyword_of(int32_t code) {
  for (const ScriptKeyword* k = script_keywords; k->keyword; ++k) {
    if (k->code != code) continue;
    std::string word = k->keyword;
    if (!word.empty() && word.back() == ' ') word.pop_back();
    return word;
  }
  return "";
}

// The lines that put every setting of the table but the tree sizes (or only those) at one edge of its range.
std::string edge_lines(bool high, bool tree_sizes) {
  std::string body;
  for (const SettingRange* r = setting_ranges; r->name; ++r) {
    if ((std::string(r->name) == "TreeSize") != tree_sizes) continue;
    for (const ScriptNumberUse& use : r->script) {
      if (use.code == 0) break;
      // The camera's own lines come last: they would move it off the scene before the others.
      if (use.code == kKwCameraZ || use.code == kKwCameraXYZ) continue;
      // The edge as a script can write it (a line's numbers stay below 2^31).
      const double edge = high ? std::min(r->high, 2147483520.0) : r->low;
      std::string l = keyword_of(use.code);
      for (int32_t i = 0; i <= use.number; ++i) {
        l += ' ';
        l += std::to_string(i == use.number ? edge : 0.0);
      }
      body += l + "\n";
    }
  }
  return body;
}

// A scene that reaches the code every ranged setting feeds (trees in 3-D and flat, clouds, cliffs, shadows,
// haze, dithering, back-face culling) renders after every setting was put at one edge of its range at once.
TEST_F(ScriptRanges, FramesRenderAtTheEdgesOfEveryRange) {
  std::string pattern = (fs::temp_directory_path() / "dalvenor_ranges_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  animation_state.animation_output = 0;
  const std::string scene =
      "LandscapeSizeSmall\nGenerateFractal 7\nSeaLevel 50\nImageSize 16 16\nAutoSaveOff\nShadowsOn\nCloudOn\n"
      "CloudAltitude 400\nCloudTextureOn\nTreeOn\nTreePineAll\nTree1OakOn\nTreeTextureOn\nAltitudeTextureHigh\n"
      "GShadeOn\nBlendOn\nEnableCliffs\nCliffStrataOn\nHaze 30\nBackFaceCullingOn\n"
      "CameraXYZ 3840 3000 0\nTargetXYZ 3840 4500 200\n";
  const std::string path = (dir / "edges.scr").string();
  const auto run = [&](const std::string& body) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const std::string text = "Dalve Script File\n\n" + body;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return run_script(path.c_str(), nullptr, 0);
  };
  ASSERT_EQ(run(scene), 1);
  for (const bool high : {false, true}) {
    for (const char* trees : {"Tree3D", "Tree2D"}) {
      SCOPED_TRACE(std::string(high ? "high " : "low ") + trees);
      host->messages.clear();
      // The densities only decide which cells grow trees (their means are the Tree panel's); a sparse forest
      // keeps the frames quick. The sizes feed the values every tree starts from; their edges are drawn as flat
      // trees, since giant trees in 3-D are correct but take minutes.
      const bool flat = std::string(trees) == "Tree2D";
      EXPECT_EQ(run(std::string(trees) + "\nTreeSize 30\n" + edge_lines(high, false) + "TreeDensity 1\nCameraZ " +
                    std::to_string(high ? 1e9 : -1e9) + "\nRender\nCameraHeight 25\nRender\n" +
                    (flat ? edge_lines(high, true) + "Render\n" : "") +
                    // Stored as it comes, the most negative range skips every cell.
                    (high ? "" : "RenderRange -2147483648\nRender\nRenderRange 0\n")),
                1);
      EXPECT_TRUE(host->messages.empty()) << host->messages[0].text;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
