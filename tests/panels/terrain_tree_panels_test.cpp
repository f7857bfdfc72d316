// The Terrain and Tree panels: synchronisation from the terrain and tree settings, with the strata knob's angles.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/command_ids.h"
#include "engine/core/setting_ranges.h"
#include "engine/landscape/tree_classes.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/panels/terrain_tree_panels.h"
#include "tests/panels/map_fixture.h"
#include "tests/ui/canvas_png.h"

namespace {

// Sets terrain and tree settings, runs the panels' synchronisation and reads the gadgets back.
// Both panels are created in setup and drawn into canvases owned by the fixture, so teardown has
// to clear their canvas pointers and registrations before those canvases go. The tree tests
// compare the panel's single size and density fields with means taken over four settings,
// including values at the limits.
class TerrainTreePanels : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    terrain_canvas_.resize(300, 500);
    tree_canvas_.resize(300, 500);
    terrain_panel_create();
    tree_panel_create();
    terrain_panel.canvas = &terrain_canvas_;
    tree_panel.canvas = &tree_canvas_;
  }
  void TearDown() override {
    control_panels[kPanelTerrain] = control_panels[kPanelTree] = nullptr;
    terrain_panel.canvas = tree_panel.canvas = nullptr;
    MapFixture::TearDown();
  }
  static GadgetRecord& t(int32_t id) { return *gadget_table::find(terrain_panel.gadgets, id); }
  static GadgetRecord& tr(int32_t id) { return *gadget_table::find(tree_panel.gadgets, id); }
  Canvas terrain_canvas_, tree_canvas_;
};

TEST_F(TerrainTreePanels, StrataKnobAnglesAndTerrainFields) {
  struct Case {
    float x, y, z;
    int32_t azimuth, elevation;
  };
  // Each row is a strata normal and the knob angles it must give. x = -1 reads as azimuth 90, x =
  // 1 as -90 and y = -1 as 180. A normal along z has no horizontal part, so its azimuth is 0 and
  // its elevation 90.
  const Case cases[] = {{-1, 0, 0, 90, 0}, {0, 0, 1, 0, 90}, {1, 0, 0, -90, 0}, {0, -1, 0, 180, 0}};
  for (const Case& c : cases) {
    terrain_settings.strata_normal_x = c.x, terrain_settings.strata_normal_y = c.y, terrain_settings.strata_normal_z = c.z;
    terrain_panel_sync();
    EXPECT_EQ(t(kCmdStrataTilt).value, c.azimuth) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(t(kCmdStrataTilt).extra.elevation, c.elevation);
    EXPECT_EQ(t(kCmdStrataTilt).state, kGadgetOff);
  }
  terrain_settings.cliff_mode = 2;
  terrain_settings.snow_line = 812;
  // Click mode 6 belongs to the snow line button, so that one lights while the tree line button
  // stays off.
  render_settings.topo_click_mode = 6;
  terrain_panel_init(&terrain_panel);
  EXPECT_EQ(t(kCmdStratifiedCliffs).state, kGadgetOn);
  EXPECT_EQ(t(kCmdSnowLine).value, 812);
  EXPECT_EQ(t(kCmdSetSnowLine).state, kGadgetOn);
  EXPECT_EQ(t(kCmdSetTreeLine).state, kGadgetOff);
  EXPECT_TRUE(write_canvas_png(terrain_canvas_, artifacts_folder() + "/terrain_panel.png"));
}

TEST_F(TerrainTreePanels, TreeMeansDetailAndBending) {
  tree_settings.tree_size[0] = 10, tree_settings.tree_size[1] = 11, tree_settings.tree_size[2] = 12,
  tree_settings.tree_size[3] = 13;  // (46 + 2) / 4 = 12
  tree_settings.tree_detail = 2;
  tree_settings.trees_3d = 1;
  // The slider is expected to show entry 0 of the bend array; the other entries are not set here.
  tree_settings.branch_bend[0] = 77;
  tree_panel_init(&tree_panel);
  EXPECT_EQ(tr(kCmdTreeSize).value, 12);
  EXPECT_EQ(tr(kCmdTreeDetailUltra).state, kGadgetOn);
  EXPECT_EQ(tr(kCmdTreeDetailHigh).state, kGadgetOff);
  EXPECT_EQ(tr(kCmdTrees3d).state, kGadgetOn);
  EXPECT_EQ(tr(kCmdTrees2d).state, kGadgetOff);
  EXPECT_EQ(tr(kCmdBranchBendSlider).value, 77);
  EXPECT_TRUE(write_canvas_png(tree_canvas_, artifacts_folder() + "/tree_panel.png"));
}

// The Tree panel's means of the four sizes and densities at the edges of the ranges scripts and landscape files
// accept, and of any values the mean commands' arithmetic leaves, without overflowing the sums.
TEST_F(TerrainTreePanels, TreeMeansAtTheEdgesOfTheAcceptedRanges) {
  // The range table ends at the entry whose name is null.
  for (const SettingRange* r = setting_ranges; r->name; ++r) {
    if (std::string(r->name) != "TreeSize") continue;
    for (const double edge : {r->low, r->high}) {
      SCOPED_TRACE(edge);
      // With all four sizes at the same edge their sum is as far out as the range allows, and the
      // mean should come back to a value the field can hold.
      for (int32_t& size : tree_settings.tree_size) size = static_cast<int32_t>(edge);
      tree_panel_init(&tree_panel);
      // The expected value comes from mean_tree_size, so the panel and that function must agree on
      // the rounding.
      EXPECT_EQ(tr(kCmdTreeSize).value, mean_tree_size());
    }
  }
  // The densities have no range: any value is stored.
  for (int32_t& d : tree_settings.tree_density) d = INT32_MAX;
  tree_panel_init(&tree_panel);
  EXPECT_EQ(tr(kCmdTreeDensity).value, mean_tree_density());
}

}  // namespace
