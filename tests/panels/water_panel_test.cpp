// The Water panel: synchronisation from the sea and wave settings, and its tools arming the map modes.
#include <gtest/gtest.h>

#include "engine/core/command_ids.h"
#include "engine/landscape/waves.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/gadget_table.h"
#include "engine/panels/water_panel.h"
#include "tests/panels/map_fixture.h"
#include "tests/ui/canvas_png.h"

namespace {

// Puts the global Water panel on a canvas owned by the fixture and checks its gadgets against the
// settings. TearDown empties the panel's slot and drops the canvas pointer before the canvas is
// destroyed with the fixture.
class WaterPanel : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    canvas_.resize(300, 500);
    water_panel_create();
    water_panel.canvas = &canvas_;
  }
  void TearDown() override {
    control_panels[kPanelWater] = nullptr;
    water_panel.canvas = nullptr;
    MapFixture::TearDown();
  }
  // The result of find is dereferenced unchecked, so the id must be in the panel's table.
  static GadgetRecord& g(int32_t id) { return *gadget_table::find(water_panel.gadgets, id); }
  Canvas canvas_;
};

TEST_F(WaterPanel, SynchronisesAndArmsTheLakeTool) {
  terrain_settings.sea_level = 12;
  wave_settings.waves_enabled = 0;
  wave_settings.wave_length = 33.9f;
  wave_settings.wave_direction = 45;
  water_panel_init(&water_panel);
  EXPECT_EQ(g(kCmdSeaLevel).value, 12);
  EXPECT_EQ(g(kCmdWaves).state, kGadgetOff);
  // The fraction is cut off, not rounded: 33.9 shows as 33.
  EXPECT_EQ(g(kCmdWaveLength).value, 33);
  // The gadget does not show the stored angle itself: 45 appears as 135.
  EXPECT_EQ(g(kCmdWaveDirection).value, 135);
  EXPECT_EQ(g(kCmdWaveDirection).extra.elevation, 0);
  // The button is set by hand, so the later release has something to undo.
  g(kCmdCreateLake).state = kGadgetOn;
  engine_command(kCmdCreateLake, 0, 0, &water_panel);
  EXPECT_EQ(render_settings.topo_click_mode, 3);
  water_panel_sync();  // a synchronisation releases the tool buttons
  EXPECT_EQ(g(kCmdCreateLake).state, kGadgetOff);
  EXPECT_TRUE(write_canvas_png(canvas_, artifacts_folder() + "/water_panel.png"));
}

}  // namespace
