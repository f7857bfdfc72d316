// The Creation and Manipulation panels' commands and the grid keys: each id reaches its operation, and the
// size prompts, vertical rescale and sample spacing keep camera and landscape in step.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/fractal.h"
#include "engine/commands/reshape_keys.h"
#include "engine/core/command_ids.h"
#include "engine/panels/topo_panel.h"
#include "engine/panels/setsize_panel.h"
#include "engine/panels/view_reset.h"
#include "tests/commands/command_panel.h"
#include "tests/panels/map_fixture.h"
#include "tests/support/engine_snapshot.h"

namespace {

class LandscapeCommands : public MapFixture {
 protected:
  bool asked(const std::string& text) {
    for (const auto& m : host_->messages)
      if (m.text == text) return true;
    return false;
  }
  CommandPanel creation;
};

int16_t& at(int32_t row, int32_t column) { return elevation_row(row)[column]; }

TEST_F(LandscapeCommands, EveryIdReachesItsOperation) {
  struct Case {
    uint32_t id;
    std::function<void()> before;
    std::function<void()> check;
  };
  CommandPanel& p = creation;
  const Case cases[] = {
      {kCmdFractalRoughness, [&] { p.value(kCmdFractalRoughness, 77); },
       [] { EXPECT_EQ(terrain_settings.fractal_roughness, 77); }},
      {kCmdFeatureSize1, [&] { p.off(kCmdFeatureSize1); },
       [&] {
         EXPECT_EQ(terrain_settings.feature_size, 1);
         EXPECT_EQ(p.state(kCmdFeatureSize1), kGadgetOn);
       }},
      {kCmdFeatureSize2, [&] { p.off(kCmdFeatureSize2); },
       [&] {
         EXPECT_EQ(terrain_settings.feature_size, 2);
         EXPECT_EQ(p.state(kCmdFeatureSize2), kGadgetOn);
       }},
      {kCmdFeatureSize4, [&] { p.off(kCmdFeatureSize4); },
       [&] {
         EXPECT_EQ(terrain_settings.feature_size, 4);
         EXPECT_EQ(p.state(kCmdFeatureSize4), kGadgetOn);
       }},
      {kCmdFeatureSize8, [&] { p.off(kCmdFeatureSize8); },
       [&] {
         EXPECT_EQ(terrain_settings.feature_size, 8);
         EXPECT_EQ(p.state(kCmdFeatureSize8), kGadgetOn);
       }},
      {kCmdSeedValue,
       [&] {
         p.value(kCmdSeedValue, 5);
         grid_spacing_x = grid_spacing_y = 45.0f;
       },
       [] {
         EXPECT_EQ(terrain_settings.fractal_seed, 5);
         EXPECT_EQ(grid_spacing_x, 30.0f);  // a new landscape has the standard spacing
         EXPECT_GT(landscape_view.max_elevation, landscape_view.base_level);
       }},
      {kCmdRandomizeSeed,
       [&] {
         p.on(kCmdRandomizeSeed);
         p.value(kCmdSeedValue, -1);
       },
       [&] {
         EXPECT_EQ(p.value_of(kCmdSeedValue), terrain_settings.fractal_seed);  // the field shows the new seed
         EXPECT_EQ(p.state(kCmdRandomizeSeed), kGadgetOff);
         EXPECT_GT(landscape_view.max_elevation, landscape_view.base_level);
       }},
      {kCmdSmooth,
       [&] {
         at(100, 100) = 1000;
         p.on(kCmdSmooth);
       },
       [&] {
         EXPECT_LT(at(100, 100), 1000);
         EXPECT_GT(at(100, 101), 0);
         EXPECT_EQ(derived_data.shades_done_step, land_width);
         EXPECT_EQ(p.state(kCmdSmooth), kGadgetOff);
       }},
      {kCmdErode,
       [&] {
         // Stopped at once by the right button, then the erosion is rejected: the landscape as it was.
         at(50, 50) = 300;
         host_->tick_step = 20;
         host_->buttons = kHostButtonRight;
         host_->yes_no_answers.push_back(0);
       },
       [&] {
         host_->buttons = 0;
         EXPECT_TRUE(asked("Accept erosion?"));
         EXPECT_EQ(at(50, 50), 300);
       }},
      {kCmdRoughen,
       [] {
         generate_fractal_landscape();
         at(60, 60) = 500;
       },
       [] {
         EXPECT_EQ(derived_data.colors_done_step, land_width);
         EXPECT_EQ(derived_data.cliffs_done_step, land_width);
       }},
      {kCmdStretch,
       [] {
         generate_fractal_landscape();
         derived_data.colors_done_step = 0;
       },
       [] { EXPECT_EQ(derived_data.colors_done_step, land_width); }},
      {kCmdEnlargeSection,
       [&] {
         // The corner pick is cancelled with the right button.
         host_->pointer_script.push_back({100, 200, 0});
         host_->pointer_script.push_back({100, 200, kHostButtonRight});
       },
       [&] {
         EXPECT_TRUE(host_->pointer_script.empty());  // the corner pick ran
         EXPECT_EQ(grid_width, 258);  // the pick was not completed: nothing enlarged
       }},
      {kCmdEnlargeAll, [] {},
       [] {
         EXPECT_EQ(grid_width, 514);
         EXPECT_EQ(grid_height, 514);
       }},
      {kCmdShrink, [] { region_mode = 1; }, [] { EXPECT_LT(grid_width, 258); }},
      {kCmdVerticalScale,
       [&] {
         at(10, 10) = 100;
         p.value_float(kCmdVerticalScale, 2.0f);
       },
       [] {
         EXPECT_EQ(at(10, 10), 200);
         EXPECT_EQ(landscape_view.built_vertical_scale, 2.0f);
       }},
      {kCmdSampleSpacing,
       [&] {
         camera_state.camera_x = 300.0f;
         p.value_float(kCmdSampleSpacing, 60.0f);
       },
       [] {
         EXPECT_EQ(grid_spacing_x, 60.0f);
         EXPECT_EQ(camera_state.camera_x, 600.0f);
       }},
      {0x10635, [] { at(1, 7) = 77; }, [] { EXPECT_NE(at(1, 7), 77); }},
      {0x10736, [] { at(7, 1) = 77; }, [] { EXPECT_NE(at(7, 1), 77); }},
      {0x10B30, [] { at(0, 20) = 55; }, [] { EXPECT_EQ(at(0, 20), 0); }},
      {0x11265, [] { at(20, land_width - 1) = 66; }, [] { EXPECT_EQ(at(20, land_width), 66); }},
      {kCmdImportSurfaceFeatures, [&] { host_->file_choices.push_back("/nonexistent/vector.txt"); },
       [&] {
         EXPECT_TRUE(host_->file_choices.empty());  // the import asked for its file
         EXPECT_TRUE(asked("X column number (0 - N)"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(set_landscape_size(258, 258), 1);
    reset_view_state();
    region_mode = 0;
    host_->messages.clear();
    host_->status_texts.clear();
    c.before();
    engine_command(c.id, 0, 0, creation.get());
    c.check();
    EXPECT_EQ(engine_busy, 0);
  }
}

// F5 runs Cloudify from the map's record: the landscape is reshaped and drawn, then "Accept Cloudify?" keeps it
// on "  Yes " and puts every sample back on "  No  ".
TEST_F(LandscapeCommands, CloudifyKeyAsksAndTakesBackOnNo) {
  struct Case {
    int answer;
    int16_t low, middle, high;  // the three samples after the command
  };
  // Ground at 100 with a sample of 350 and a peak of 1100: the range is 1000 above the base level 100.
  const Case cases[] = {{1, 0, 707, 1000}, {0, 100, 350, 1100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? "accepted" : "taken back");
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t col = 0; col < grid_width; ++col) at(r, col) = 100;
    at(40, 40) = 350;
    at(80, 80) = 1100;
    scan_elevation_range();
    derived_data.landscape_changed = 1;
    main_panels_redraw();
    const auto map_before = topo_canvas()->pixels;
    derived_data.shades_done_step = derived_data.colors_done_step = derived_data.cliffs_done_step = 1;
    host_->messages.clear();
    host_->yes_no_answers = {c.answer};
    engine_command(kKeyCloudify, 0, 0, topo_panel);
    // The map shows the landscape the answer leaves.
    EXPECT_EQ(topo_canvas()->pixels == map_before, c.answer == 0);
    EXPECT_TRUE(asked("Accept Cloudify?"));
    EXPECT_EQ(at(10, 10), c.low);
    EXPECT_EQ(at(40, 40), c.middle);
    EXPECT_EQ(at(80, 80), c.high);
    EXPECT_EQ(landscape_view.max_elevation, c.high);
    EXPECT_EQ(derived_data.shades_done_step, land_width);
    EXPECT_EQ(derived_data.colors_done_step, land_width);
    EXPECT_EQ(derived_data.cliffs_done_step, land_width);
    EXPECT_EQ(engine_busy, 0);
  }
}

TEST_F(LandscapeCommands, ShiftSizePromptsClampAndCancelKeepsTheSize) {
  host_->shift = 1;
  host_->value_answers.push_back({1, 10});
  host_->value_answers.push_back({1, 9000});
  engine_command(kCmdSetLandscapeSize, 0, 0, creation.get());
  EXPECT_EQ(grid_width, 16);
  EXPECT_EQ(grid_height, 8194);
  EXPECT_EQ(region_mode, 2);
  EXPECT_EQ(grid_spacing_x, 30.0f);
  // Cancelled prompts keep the size shown, and the landscape is made again at that size.
  ASSERT_EQ(set_landscape_size(100, 60), 1);
  elevation_row(5)[5] = 99;
  host_->value_answers.push_back({0, 5000});
  host_->value_answers.push_back({0, 5000});
  engine_command(kCmdSetLandscapeSize, 0, 0, creation.get());
  EXPECT_EQ(grid_width, 100);
  EXPECT_EQ(grid_height, 60);
  EXPECT_NE(elevation_row(5)[5], 99);  // made again
  // Cancel makes the landscape again too, so a close of either prompt (Esc or its window's close) is no Cancel: it
  // leaves the landscape as it is, the number typed into the width prompt before with it.
  const std::vector<std::pair<int, int32_t>> closes[] = {
      {{HeadlessHost::kClosePrompt, 0}},
      {{1, 200}, {HeadlessHost::kClosePrompt, 0}},
  };
  for (const auto& answers : closes) {
    SCOPED_TRACE(answers.size());
    elevation_row(5)[5] = 99;
    host_->messages.clear();
    host_->value_answers.assign(answers.begin(), answers.end());
    engine_command(kCmdSetLandscapeSize, 0, 0, creation.get());
    EXPECT_EQ(host_->messages.size(), answers.size());
    for (const auto& m : host_->messages) EXPECT_TRUE(m.closable) << m.text;
    EXPECT_EQ(grid_width, 100);
    EXPECT_EQ(grid_height, 60);
    EXPECT_EQ(elevation_row(5)[5], 99);
  }
  host_->shift = 0;
}

TEST_F(LandscapeCommands, SizeWithoutShiftOpensOnePopUpEvenWhenSentTwice) {
  engine_command(kCmdSetLandscapeSize, 0, 0, creation.get());
  PanelRecord* popup = creation.get()->child;
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->event, setsize_handler);
  engine_command(kCmdSetLandscapeSize, 0, 0, creation.get());
  EXPECT_EQ(creation.get()->child, popup);
  EXPECT_EQ(popup->sibling, nullptr);
  panel_free(popup);
  EXPECT_EQ(creation.get()->child, nullptr);
}

TEST_F(LandscapeCommands, VerticalScaleKeepsCameraAndTargetBetweenBaseAndTop) {
  slope();  // rows 0..257 at 4 m steps: base 0, top 1028
  const int32_t top = landscape_view.max_elevation;
  ASSERT_GT(top, 0);
  camera_state.camera_z = static_cast<float>(top / 2);
  camera_state.target_z = static_cast<float>(top / 4);
  creation.value_float(kCmdVerticalScale, 2.0f);
  engine_command(kCmdVerticalScale, 0, 0, creation.get());
  EXPECT_EQ(landscape_view.max_elevation, 2 * top);
  EXPECT_EQ(camera_state.camera_z, static_cast<float>(top));
  EXPECT_EQ(camera_state.target_z, static_cast<float>(top / 2));
  // The same scale again does nothing.
  const int16_t row100 = elevation_row(100)[3];
  engine_command(kCmdVerticalScale, 0, 0, creation.get());
  EXPECT_EQ(elevation_row(100)[3], row100);
  // 0: both scales back to 1.0, the elevations stay as they are.
  creation.value_float(kCmdVerticalScale, 0.0f);
  engine_command(kCmdVerticalScale, 0, 0, creation.get());
  EXPECT_EQ(landscape_view.vertical_scale, 1.0f);
  EXPECT_EQ(landscape_view.built_vertical_scale, 1.0f);
  EXPECT_EQ(elevation_row(100)[3], row100);
}

TEST_F(LandscapeCommands, SampleSpacingScalesPositionsAndRefusesBackwardsGrids) {
  camera_state.camera_x = 300.0f;
  camera_state.camera_y = 150.0f;
  camera_state.target_x = 900.0f;
  camera_state.target_y = 600.0f;
  creation.value_float(kCmdSampleSpacing, 60.0f);
  engine_command(kCmdSampleSpacing, 0, 0, creation.get());
  EXPECT_EQ(camera_state.camera_y, 300.0f);
  EXPECT_EQ(camera_state.target_x, 1800.0f);
  EXPECT_EQ(camera_state.target_y, 1200.0f);
  // 0, a negative spacing or no number: the standard 30 metres (positions halve from 60).
  for (float bad : {0.0f, -60.0f, std::numeric_limits<float>::quiet_NaN()}) {
    grid_spacing_x = grid_spacing_y = 60.0f;
    camera_state.camera_x = 600.0f;
    creation.value_float(kCmdSampleSpacing, bad);
    engine_command(kCmdSampleSpacing, 0, 0, creation.get());
    EXPECT_EQ(grid_spacing_x, 30.0f) << bad;
    EXPECT_EQ(grid_spacing_y, 30.0f) << bad;
    EXPECT_EQ(camera_state.camera_x, 300.0f) << bad;
  }
}

TEST_F(LandscapeCommands, EnlargeAllRefusesOnlyWhenBothSidesAreLarge) {
  ASSERT_EQ(set_landscape_size(4100, 4100), 1);
  engine_command(kCmdEnlargeAll, 0, 0, creation.get());
  EXPECT_TRUE(asked("Unable to make landscape larger."));
  EXPECT_EQ(grid_width, 4100);
  // One long side only: the enlargement is tried (and refused by the grid's limit with its own message).
  host_->messages.clear();
  ASSERT_EQ(set_landscape_size(5002, 302), 1);
  engine_command(kCmdEnlargeAll, 0, 0, creation.get());
  EXPECT_FALSE(asked("Unable to make landscape larger."));
  EXPECT_FALSE(host_->messages.empty());
  EXPECT_EQ(grid_width, 5002);
}

// A command whose memory cannot be had says so and changes nothing: the landscape, its name, colours and shading,
// the derived data, the view and the sample spacing stay as they were (the seed typed in the field is taken).
TEST_F(LandscapeCommands, CommandsShortOfMemoryChangeNothing) {
  struct Case {
    const char* what;
    uint32_t id;
    int32_t side;          // samples of the landscape before, each way
    size_t fail_at_size;   // the host refuses blocks of at least this size (0: none)
    long fail_after;       // or all blocks after this many (-1: none)
    const char* message;
  };
  const Case cases[] = {
      {"a typed size", kCmdSetLandscapeSize, 258, 2050 * 2050 * 2, -1, "Insufficient memory, reverting to previous size."},
      {"enlarge all", kCmdEnlargeAll, 258, 514 * 514 * 2, -1, "Unable to enlarge: out of memory"},
      {"shrink to a smaller grid", kCmdShrink, 258, 0, 2, "Unable to shrink: out of memory"},
      {"a fractal that needs another size", kCmdSeedValue, 302, 258 * 258 * 2, -1,
       "Insufficient memory, reverting to previous size."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(set_landscape_size(c.side, c.side), 1);
    region_mode = 1;
    slope();
    set_landscape_name("Kept");
    grid_spacing_x = grid_spacing_y = 45.0f;
    camera_state.camera_x = 1234.0f;
    cover_row(20)[30] = {51, 60};
    shade_row(20)[30] = 0x1FF;
    derived_data = {1, 1, 1, 0, 0};
    creation.value(kCmdSeedValue, 7);
    terrain_settings.fractal_seed = 7;
    host_->shift = 1;
    host_->value_answers = {{1, 2050}, {1, 2050}};
    host_->messages.clear();
    const engine_snapshot::Snapshot before = engine_snapshot::take();
    host_->fail_at_size = c.fail_at_size;
    host_->fail_after = c.fail_after;
    engine_command(c.id, 0, 0, creation.get());
    host_->fail_at_size = 0;
    host_->fail_after = -1;
    host_->shift = 0;
    ASSERT_FALSE(host_->messages.empty());
    EXPECT_EQ(host_->messages.back().text, c.message);
    EXPECT_EQ(engine_snapshot::differences(before, engine_snapshot::take()), "");
    EXPECT_EQ(engine_busy, 0);
  }
}

}  // namespace
