// The view state after a new landscape.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/command_ids.h"
#include "engine/flight/path_frames.h"
#include "tests/support/headless_host.h"
#include "engine/landscape/camera.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landscape/topo_view.h"
#include "engine/panels/topo_map.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/scene_panels.h"
#include "engine/panels/view_reset.h"
#include "engine/ui/panel_ops.h"
#include "tests/support/engine_test.h"

namespace {

// Fixture that overwrites view, level, shading, path and map state with values the reset does not
// produce, so that what a test finds afterwards comes from reset_view_state. The state is global,
// so TearDown puts back the default settings, the camera, the path and the 258 by 258 landscape
// for later tests. Snapshot copies the same state to compare two resets.
class ViewResetStateTest : public EngineTest {
 protected:
  void SetUp() override {
    // 130 by 66 gives 128 by 64 cells. The unequal sides let a swap of width and depth show in the
    // camera checks.
    set_landscape_size(130, 66);
    topo_init();
  }
  void TearDown() override {
    reset_settings_defaults();
    reset_camera_state();
    clear_path();
    set_landscape_size(258, 258);
    topo_init();
  }
  // Changes everything reset_view_state puts back.
  static void disturb() {
    landscape_view.vertical_scale = landscape_view.built_vertical_scale = 3.0f;
    terrain_settings.sea_level = 50;
    render_settings.bbox_enabled = 1;
    camera_state.camera_x = camera_state.camera_y = camera_state.camera_z = 7.0f;
    terrain_settings.tree_line = terrain_settings.snow_line = 1;
    // One cell stands for the whole grid here; the checks read this same cell back.
    cover_row(10)[10].color_class = 56;
    shade_row(10)[10] = 200;
    derived_data.landscape_changed = 0;
    path_node_count = 8;
    path_frame_count = 100;
    derived_data.colors_done_step = derived_data.cliffs_done_step = derived_data.shades_done_step = 1;
    derived_data.palette_stale = 0;
    topo_zoom = 3;
  }
  struct Snapshot {
    // Compared member by member with exact float equality, so a second reset may not drift even by
    // a rounding step.
    float vs, bvs, cx, cy, cz, tx, ty, tz;
    int32_t sea, bbox, tree, snow, cover, shade, changed, nodes, frames, colors, cliffs, shades, palette, zoom;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot snapshot() {
    // The values are matched by position and must keep the order of Snapshot's members.
    return {landscape_view.vertical_scale, landscape_view.built_vertical_scale, camera_state.camera_x, camera_state.camera_y, camera_state.camera_z, camera_state.target_x, camera_state.target_y, camera_state.target_z,
            terrain_settings.sea_level, render_settings.bbox_enabled, terrain_settings.tree_line, terrain_settings.snow_line, cover_row(10)[10].color_class, shade_row(10)[10],
            derived_data.landscape_changed, path_node_count, path_frame_count, derived_data.colors_done_step, derived_data.cliffs_done_step,
            derived_data.shades_done_step, derived_data.palette_stale, topo_zoom};
  }
  // As a fixture member it is built before SetUp and destroyed after TearDown, so the host is
  // there for both.
  ScopedHeadlessHost host_;
};

TEST_F(ViewResetStateTest, PutsViewLevelsDerivedDataAndPathBack) {
  disturb();
  reset_view_state();
  EXPECT_EQ(landscape_view.vertical_scale, 1.0f);
  EXPECT_EQ(landscape_view.built_vertical_scale, 1.0f);
  EXPECT_EQ(terrain_settings.sea_level, 0);
  EXPECT_EQ(render_settings.bbox_enabled, 0);
  EXPECT_FLOAT_EQ(camera_state.camera_x, 1920.0f);  // middle of the 128-cell width
  EXPECT_FLOAT_EQ(camera_state.camera_y, 0.0f);
  EXPECT_FLOAT_EQ(camera_state.target_y, 64 * 30.0f / 2.0f);
  // The tree line lies a third of the way from the base level to the highest elevation, the snow
  // line two thirds.
  EXPECT_EQ(terrain_settings.tree_line, landscape_view.base_level + (landscape_view.max_elevation - landscape_view.base_level) / 3);
  EXPECT_EQ(terrain_settings.snow_line, landscape_view.base_level + 2 * (landscape_view.max_elevation - landscape_view.base_level) / 3);
  EXPECT_EQ(cover_row(10)[10].color_class, 0);
  EXPECT_EQ(shade_row(10)[10], 0);
  // The map image was rebuilt for the new landscape at once, as the map is redrawn.
  EXPECT_EQ(derived_data.landscape_changed, 0);
  // disturb already left landscape_changed at 0, so the rebuild shows in the image: its first
  // pixel must be the colour sampled at the map's origin.
  EXPECT_EQ(row_of<uint8_t>(topo_image, 0)[0], topo_sample_color(topo_origin_x, topo_origin_y, topo_mode));
  EXPECT_EQ(path_node_count, 0);
  EXPECT_EQ(path_frame_count, 0);
  EXPECT_EQ(derived_data.colors_done_step, 128);
  EXPECT_EQ(derived_data.cliffs_done_step, 128);
  EXPECT_EQ(derived_data.shades_done_step, 128);
  EXPECT_EQ(derived_data.palette_stale, 128);
  // Integer division: 129 / 16 = 8, against the 3 set by disturb.
  EXPECT_EQ(topo_zoom, 129 / 16);  // the whole landscape on the map
}

// The open panels show the new state: the Camera panel the default view, the Terrain panel the new levels.
TEST_F(ViewResetStateTest, OpenPanelsShowTheNewViewAndLevels) {
  scene_panels_create();
  Canvas canvases[2];
  const int32_t types[2] = {kPanelCamera, kPanelTerrain};
  for (int32_t i = 0; i < 2; ++i) {
    canvases[i].resize(300, 500);
    // The panels outlive this test body but the canvases do not, so the closing loop must detach
    // them.
    control_panel(types[i])->canvas = &canvases[i];
    redraw_panel(control_panel(types[i]));
  }
  disturb();
  reset_view_state();
  // Nothing here synchronises the panels after the reset, so the gadgets must match through
  // reset_view_state alone.
  EXPECT_EQ(gadget_float(control_panel(kPanelCamera), kCmdCameraX), camera_state.camera_x);
  EXPECT_EQ(gadget_value(control_panel(kPanelTerrain), kCmdTreeLine), terrain_settings.tree_line);
  EXPECT_EQ(gadget_value(control_panel(kPanelTerrain), kCmdSnowLine), terrain_settings.snow_line);
  // Every slot from Camera to Texture must hold a panel, as each is dereferenced before it is
  // emptied.
  for (int32_t t = kPanelCamera; t <= kPanelTexture; ++t) {
    control_panels[t]->canvas = nullptr;
    control_panels[t] = nullptr;
  }
}

TEST_F(ViewResetStateTest, TwiceGivesTheSameStateAsOnce) {
  disturb();
  reset_view_state();
  const Snapshot once = snapshot();
  reset_view_state();
  EXPECT_TRUE(snapshot() == once);
}

}  // namespace
