// The Terrain, Water, Tree and Texture panels' commands: every id reaches its operation, with the edge cases of
// wave length, strata thickness, branch bending, the detail buttons and the sea level.
#include "engine/core/color_classes.h"
#include "engine/landscape/tree_classes.h"
#include "engine/landscape/waves.h"
#include "engine/commands/command_dispatch_internal.h"
#include "engine/commands/command_rows.h"
#include "engine/core/command_ids.h"
#include "engine/render/terrain_quad.h"
#include "tests/commands/scene_commands_fixture.h"

namespace {

// Adds nothing to the scene fixture and only gives these tests a suite name. The helpers press,
// enter and close_popups come from the base, whose teardown also checks that no Colors page is
// left open.
class TerrainTreeCommands : public SceneCommands {};

// One row of the command table: a label for failure output, a step that sets any special start
// values and sends the command, and a check of the result. Start values belong in send, because
// the loop resets the settings just before calling it.
struct Case {
  const char* what;
  std::function<void()> send;
  std::function<void()> check;
};

// A done step equal to land_width marks the derived data as needing to be worked out again. The
// table loop sets both steps to 1 first, so a command that forgets to mark them leaves 1 and fails
// here.
void expect_colours_stale() {
  EXPECT_EQ(derived_data.colors_done_step, land_width);
  EXPECT_EQ(derived_data.cliffs_done_step, land_width);
}

TEST_F(TerrainTreeCommands, EveryIdReachesItsOperation) {
  // Short names for the panel types keep the table rows readable; they say which panel holds the
  // gadget and acts as the sender.
  const int32_t T = kPanelTerrain, W = kPanelWater, R = kPanelTree, X = kPanelTexture;
  // Checks that a texture button opened the shared texture pop-up with the right title and was
  // released again. The fatal assertion leaves only this lambda, so the loop goes on to close
  // pop-ups and run the next case.
  auto texture_opened = [&](int32_t type, int32_t id, const char* title) {
    ASSERT_NE(texture_map_panel, nullptr);
    EXPECT_STREQ(texture_map_panel->name, title);
    EXPECT_EQ(gadget(type, id).state, kGadgetOff);
  };
  // The direction picker is shared by several commands. Its panel id holds the mode, which is how
  // the strata and wave directions are told apart.
  auto picker = [&](int32_t type, int32_t id, int32_t mode) {
    ASSERT_NE(getvect_state.panel, nullptr);
    EXPECT_EQ(getvect_state.panel->id, mode);
    EXPECT_EQ(gadget(type, id).state, kGadgetOff);
  };
  // The lambdas run later, in the loop below, and capture the locals above by reference, so the
  // table must stay within this function.
  const Case cases[] = {
      {"snow line", [&] { enter(T, kCmdSnowLine, 900); },
       [] {
         EXPECT_EQ(terrain_settings.snow_line, 900);
         expect_colours_stale();
         // The snow line also marks the palette as stale, besides the ground and cliff colours.
         EXPECT_EQ(derived_data.palette_stale, land_width);
       }},
      {"tree line", [&] { enter(T, kCmdTreeLine, 300); },
       [] {
         EXPECT_EQ(terrain_settings.tree_line, 300);
         expect_colours_stale();
       }},
      {"boundary roughness", [&] { enter(T, kCmdBoundaryRoughness, 12); },
       [] {
         EXPECT_EQ(terrain_settings.line_roughness, 12);
         expect_colours_stale();
       }},
      {"valley on",
       [&] {
         // Starts from the opposite value, so a command that does nothing can't pass. Several of
         // the switch cases below do the same.
         terrain_settings.roughness_enabled = 0;
         press(T, kCmdValleyEffect, 1);
       },
       [] {
         EXPECT_EQ(terrain_settings.roughness_enabled, 1);
         expect_colours_stale();
       }},
      {"valley off",
       [&] {
         terrain_settings.roughness_enabled = 1;
         press(T, kCmdValleyEffect, 0);
       },
       [] { EXPECT_EQ(terrain_settings.roughness_enabled, 0); }},
      {"valley width", [&] { enter(T, kCmdValleyWidth, 321); },
       [] {
         EXPECT_EQ(terrain_settings.roughness_radius, 321);
         expect_colours_stale();
       }},
      {"valley strength", [&] { enter(T, kCmdValleyStrength, 7); },
       [] { EXPECT_EQ(terrain_settings.roughness_weight, 7); }},
      {"cliffs on",
       [&] {
         terrain_settings.cliffs_enabled = 0;
         press(T, kCmdCliffs, 1);
       },
       [] {
         EXPECT_EQ(terrain_settings.cliffs_enabled, 1);
         expect_colours_stale();
       }},
      {"cliffs off",
       [&] {
         terrain_settings.cliffs_enabled = 1;
         press(T, kCmdCliffs, 0);
       },
       [] { EXPECT_EQ(terrain_settings.cliffs_enabled, 0); }},
      {"cliff threshold", [&] { enter(T, kCmdCliffThreshold, 50); },
       [] {
         EXPECT_EQ(terrain_settings.cliff_angle, 50);
         expect_colours_stale();
       }},
      {"stratified on", [&] { press(T, kCmdStratifiedCliffs, 1); }, [] { EXPECT_EQ(terrain_settings.cliff_mode, 2); }},
      {"stratified off",
       [&] {
         // Mode 2 is stratified and mode 1 is plain. Starting from 2 shows that releasing the
         // button goes back to 1 and not to 0.
         terrain_settings.cliff_mode = 2;
         press(T, kCmdStratifiedCliffs, 0);
       },
       [] { EXPECT_EQ(terrain_settings.cliff_mode, 1); }},
      {"strata thickness", [&] { enter(T, kCmdStrataThickness, 35); },
       [] { EXPECT_EQ(terrain_settings.strata_thickness, 35); }},
      {"strata thickness 0", [&] { enter(T, kCmdStrataThickness, 0); },
       [&] {
         // A thickness of 0 is raised to 1, and the corrected number goes back into the field, so
         // the panel doesn't show a value that isn't in use.
         EXPECT_EQ(terrain_settings.strata_thickness, 1);
         EXPECT_EQ(gadget(T, kCmdStrataThickness).value, 1);
       }},
      {"strata warp", [&] { enter(T, kCmdStrataWarp, 44); },
       [] {
         EXPECT_EQ(terrain_settings.strata_warp, 44);
         EXPECT_EQ(derived_data.cliffs_done_step, land_width);
       }},
      {"strata tilt", [&] { press(T, kCmdStrataTilt, 1); }, [&] { picker(T, kCmdStrataTilt, kGetvectStrata); }},
      {"ground colors", [&] { press(T, kCmdGroundColors, 1); },
       [&] { EXPECT_EQ(gadget(T, kCmdGroundColors).state, kGadgetOff); }},
      {"cliff colors", [&] { press(T, kCmdCliffColors, 1); },
       [&] { EXPECT_EQ(gadget(T, kCmdCliffColors).state, kGadgetOff); }},
      {"ground textures", [&] { press(T, kCmdGroundTextures, 1); },
       [&] { texture_opened(T, kCmdGroundTextures, "Ground Texture"); }},
      {"sea level rejected",
       [&] {
         // Queues a yes and a no. With the second question refused, the entered level of 25 simply
         // stays as the sea level.
         host_->yes_no_answers = {1, 0};
         enter(W, kCmdSeaLevel, 25);
       },
       [] {
         EXPECT_EQ(terrain_settings.sea_level, 25);
         expect_colours_stale();
       }},
      {"sea level accepted",
       [&] {
         // With both questions answered yes, the sea level ends at 0 and not at the 25 that was
         // entered. The colours have to be redone either way.
         host_->yes_no_answers = {1, 1};
         enter(W, kCmdSeaLevel, 25);
       },
       [] {
         EXPECT_EQ(terrain_settings.sea_level, 0);
         expect_colours_stale();
       }},
      {"waves off", [&] { press(W, kCmdWaves, 0); }, [] { EXPECT_EQ(wave_settings.waves_enabled, 0); }},
      {"waves on",
       [&] {
         wave_settings.waves_enabled = 0;
         press(W, kCmdWaves, 1);
       },
       [] { EXPECT_EQ(wave_settings.waves_enabled, 1); }},
      {"wave length", [&] { enter(W, kCmdWaveLength, 40); }, [] { EXPECT_EQ(wave_settings.wave_length, 40.0f); }},
      {"wave length 0", [&] { enter(W, kCmdWaveLength, 0); }, [] { EXPECT_EQ(wave_settings.wave_length, 1.0f); }},
      {"wave amplitude", [&] { enter(W, kCmdWaveAmplitude, 20); }, [] { EXPECT_EQ(wave_settings.wave_height, 20.0f); }},
      {"wave speed", [&] { enter(W, kCmdWaveSpeed, 50); }, [] { EXPECT_EQ(wave_settings.wave_period, 50.0f); }},
      {"wave direction", [&] { press(W, kCmdWaveDirection, 1); }, [&] { picker(W, kCmdWaveDirection, kGetvectWave); }},
      {"water colors", [&] { press(W, kCmdWaterColors, 1); },
       [&] { EXPECT_EQ(gadget(W, kCmdWaterColors).state, kGadgetOff); }},
      {"water textures", [&] { press(W, kCmdWaterTextures, 1); },
       [&] { texture_opened(W, kCmdWaterTextures, "Water Texture"); }},
      {"trees on", [&] { press(R, kCmdTrees, 1); },
       [] {
         // Switching trees on also opens the tree pop-up, which the loop closes after the check.
         EXPECT_EQ(tree_settings.trees_enabled, 1);
         ASSERT_NE(tree_control_panel, nullptr);
         EXPECT_EQ(tree_control_panel->id, 14);
       }},
      {"trees off",
       [&] {
         tree_settings.trees_enabled = 1;
         press(R, kCmdTrees, 0);
       },
       [] {
         EXPECT_EQ(tree_settings.trees_enabled, 0);
         // Pop-ups of earlier cases are already closed, so this shows that switching trees off
         // doesn't open one.
         EXPECT_EQ(tree_control_panel, nullptr);
       }},
      {"mean size", [&] { enter(R, kCmdTreeSize, 70); },
       [] {
         // The mean isn't copied into the classes as it stands: from the start settings, an entry
         // of 70 gives class 3 a size of 120. The result depends on those settings, so the reset
         // before the case matters.
         EXPECT_EQ(tree_settings.tree_size[3], 120);
         expect_colours_stale();
       }},
      {"mean density", [&] { enter(R, kCmdTreeDensity, 100); },
       [] {
         // Class 0 ends up with exactly the entered mean of 100, unlike the size of class 3 above.
         EXPECT_EQ(tree_settings.tree_density[0], 100);
         expect_colours_stale();
       }},
      {"2D on",
       [&] {
         // The 2D and 3D buttons share one flag, so the 2D button has to clear it; it starts at 1
         // to make that visible.
         tree_settings.trees_3d = 1;
         press(R, kCmdTrees2d, 1);
       },
       [] { EXPECT_EQ(tree_settings.trees_3d, 0); }},
      {"3D on", [&] { press(R, kCmdTrees3d, 1); }, [] { EXPECT_EQ(tree_settings.trees_3d, 1); }},
      {"detail L", [&] { press(R, kCmdTreeDetailLow, 1); }, [] { EXPECT_EQ(tree_settings.tree_detail, -1); }},
      {"detail M pressed again", [&] { press(R, kCmdTreeDetailMedium, 0); },
       [&] {
         // Clicking the active button leaves its state at 0, which is what press sends here. The
         // command must switch it on again, since one of the detail buttons has to stay lit, and
         // the level remains 0.
         EXPECT_EQ(tree_settings.tree_detail, 0);
         EXPECT_EQ(gadget(R, kCmdTreeDetailMedium).state, kGadgetOn);
       }},
      {"detail H", [&] { press(R, kCmdTreeDetailHigh, 1); }, [] { EXPECT_EQ(tree_settings.tree_detail, 1); }},
      {"detail U", [&] { press(R, kCmdTreeDetailUltra, 1); }, [] { EXPECT_EQ(tree_settings.tree_detail, 2); }},
      {"bending field 150", [&] { enter(R, kCmdBranchBend, 150); },
       [] {
         // The field is limited to 0 to 100, so 150 becomes 100, and the one number is stored for
         // all tree classes.
         for (int32_t b : tree_settings.branch_bend) EXPECT_EQ(b, 100);
       }},
      {"bending field -5", [&] { enter(R, kCmdBranchBend, -5); },
       [] {
         // The lower end of the same limit: -5 becomes 0.
         for (int32_t b : tree_settings.branch_bend) EXPECT_EQ(b, 0);
       }},
      {"bending slider", [&] { enter(R, kCmdBranchBendSlider, 33); },
       [] {
         // The slider and the field have separate ids but write the same setting, so 33 must
         // arrive in all classes here too.
         for (int32_t b : tree_settings.branch_bend) EXPECT_EQ(b, 33);
       }},
      {"tree colors", [&] { press(R, kCmdTreeColors, 1); },
       [&] { EXPECT_EQ(gadget(R, kCmdTreeColors).state, kGadgetOff); }},
      {"tree textures", [&] { press(R, kCmdTreeTextures, 1); },
       [&] { texture_opened(R, kCmdTreeTextures, "Tree Texture"); }},
      {"detail O",
       [&] {
         // The Off button is sent in the released state while level 2 is active. It must still
         // select level 0 and end up lit, whatever state the click left.
         render_settings.detail_level = 2;
         press(X, kCmdDetailOff, 0);
       },
       [&] {
         EXPECT_EQ(render_settings.detail_level, 0);
         EXPECT_EQ(gadget(X, kCmdDetailOff).state, kGadgetOn);
       }},
      {"detail M", [&] { press(X, kCmdDetailMedium, 1); }, [] { EXPECT_EQ(render_settings.detail_level, 2); }},
      {"detail H", [&] { press(X, kCmdDetailHigh, 1); }, [] { EXPECT_EQ(render_settings.detail_level, 3); }},
      {"detail L off",
       [&] {
         // Releasing the active Low button falls back to level 0, unlike Off, which can't be
         // released.
         render_settings.detail_level = 1;
         press(X, kCmdDetailLow, 0);
       },
       [] { EXPECT_EQ(render_settings.detail_level, 0); }},
      {"large roughness", [&] { enter(X, kCmdDetailLargeRoughness, 70); },
       [] { EXPECT_EQ(fractal_amplitudes[0], 70); }},
      {"small roughness", [&] { enter(X, kCmdDetailSmallRoughness, 9); }, [] { EXPECT_EQ(fractal_amplitudes[7], 9); }},
      {"deformation", [&] { press(X, kCmdHorizontalDeform, 1); }, [] { EXPECT_EQ(horizontal_deform, 1); }},
      {"blend", [&] { press(X, kCmdBlendColors, 0); }, [] { EXPECT_EQ(render_settings.blend_colors, 0); }},
      {"gouraud", [&] { press(X, kCmdGouraudColoring, 1); },
       [] {
         EXPECT_EQ(render_settings.gouraud_enabled, 1);
         // Shading has its own done step, so switching Gouraud colouring on must mark that one for
         // recalculation.
         EXPECT_EQ(derived_data.shades_done_step, land_width);
       }},
      {"house textures", [&] { press(X, kCmdHouseTextures, 1); },
       [&] { texture_opened(X, kCmdHouseTextures, "House Texture"); }},
  };
  for (const Case& c : cases) {
    // Puts the case label into any failure message. The checks are lambdas shared by several rows,
    // so a line number alone wouldn't tell which row failed.
    SCOPED_TRACE(c.what);
    // Each case starts from the default settings, so the rows don't depend on their order and can
    // be moved or added freely.
    reset_scene_settings();
    horizontal_deform = 0;
    // The steps start at 1 so that a change to land_width can be seen. Without this, a mark left
    // by the previous case would satisfy the check.
    derived_data.colors_done_step = derived_data.cliffs_done_step = derived_data.shades_done_step = 1;
    derived_data.palette_stale = 1;
    derived_data.landscape_changed = 0;
    // Removes answers a previous case didn't use; a leftover one would otherwise be given to the
    // next sea level question.
    host_->yes_no_answers.clear();
    c.send();
    // The busy flag must be down again once the command returns, including for commands that leave
    // a pop-up open.
    EXPECT_EQ(engine_busy, 0);
    c.check();
    // Runs after the check, which still needs the pop-up. Left open, the tree pop-up would keep
    // the later tree texture case from opening its own, as the last test shows.
    close_popups();
  }
}

TEST_F(TerrainTreeCommands, EveryIdHasARowInItsFamily) {
  const uint32_t ids[] = {kCmdDetailOff,
                          kCmdDetailLow,
                          kCmdDetailMedium,
                          kCmdDetailHigh,
                          kCmdDetailLargeRoughness,
                          kCmdDetailSmallRoughness,
                          kCmdHorizontalDeform,
                          kCmdGouraudColoring,
                          kCmdSeaLevel,
                          kCmdTreeLine,
                          kCmdSnowLine,
                          kCmdBoundaryRoughness,
                          kCmdTrees,
                          kCmdTreeSize,
                          kCmdTreeDensity,
                          kCmdTrees2d,
                          kCmdTrees3d,
                          kCmdBranchBendSlider,
                          kCmdBranchBend,
                          kCmdTreeDetailLow,
                          kCmdTreeDetailMedium,
                          kCmdTreeDetailHigh,
                          kCmdTreeDetailUltra,
                          kCmdBlendColors,
                          kCmdCliffs,
                          kCmdCliffThreshold,
                          kCmdStratifiedCliffs,
                          kCmdStrataThickness,
                          kCmdStrataTilt,
                          kCmdStrataWarp,
                          kCmdValleyEffect,
                          kCmdValleyWidth,
                          kCmdValleyStrength,
                          kCmdGroundTextures,
                          kCmdHouseTextures,
                          kCmdTreeTextures,
                          kCmdWaterTextures,
                          kCmdWaves,
                          kCmdWaveDirection,
                          kCmdWaveLength,
                          kCmdWaveAmplitude,
                          kCmdWaveSpeed,
                          kCmdGroundColors,
                          kCmdCliffColors,
                          kCmdWaterColors,
                          kCmdTreeColors,
                          kCmdBuildingColors};
  for (uint32_t id : ids) {
    const CommandRow* row = find_command_row(id);
    ASSERT_NE(row, nullptr) << id;
    bool in_family = false;
    // The table ends with a row whose run is null. Rows are compared by address, so the row found
    // must be the one in this table and not one with the same id elsewhere.
    for (const CommandRow* r = terrain_tree_commands; r->run; ++r) in_family |= r == row;
    EXPECT_TRUE(in_family) << id;
  }
  // The map picks of these panels belong to the map's family, once.
  for (uint32_t id : {1097u, 1098u, 1177u, 1178u, 1179u}) {
    const CommandRow* row = find_command_row(id);
    ASSERT_NE(row, nullptr) << id;
    // Here the ids are compared instead of addresses, so a second row for the same pick is caught
    // even though the lookup returned a different one.
    for (const CommandRow* r = terrain_tree_commands; r->run; ++r) EXPECT_NE(r->id, static_cast<int32_t>(id));
  }
}

// The trees switch clicked on twice, or a texture button while the tree pop-up is open: one pop-up.
TEST_F(TerrainTreeCommands, TreePopUpIsNeverDuplicated) {
  press(kPanelTree, kCmdTrees, 1);
  // The address is kept because a pop-up that was closed and opened anew would also leave just one
  // on the stack.
  PanelRecord* first = tree_control_panel;
  ASSERT_NE(first, nullptr);
  // Sends the switch as on a second time, without an off in between, while its pop-up is still
  // open.
  press(kPanelTree, kCmdTrees, 1);
  press(kPanelTree, kCmdTreeTextures, 1);
  EXPECT_EQ(tree_control_panel, first);
  // While the tree pop-up is open, the texture button opens nothing, so the shared texture panel
  // stays null.
  EXPECT_EQ(texture_map_panel, nullptr);
  EXPECT_EQ(children(kPanelTree), 1);
  // The button is released even though its pop-up was refused, so it doesn't stay pressed with
  // nothing behind it.
  EXPECT_EQ(gadget(kPanelTree, kCmdTreeTextures).state, kGadgetOff);
}

}  // namespace
