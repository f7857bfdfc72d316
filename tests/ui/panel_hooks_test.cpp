// The requests the lower layers make of the control panels: each reaches its hook, and with the hook unset the
// redraws draw nothing and the corner pick counts as cancelled.
#include "engine/ui/panel_hooks.h"

#include <gtest/gtest.h>

#include "engine/ui/panel_record.h"
#include "tests/support/engine_test.h"

namespace {
class PanelHooksTest : public EngineTest {
 protected:
  void TearDown() override { panel_hooks = saved_; }
  PanelHooks saved_ = panel_hooks;
};

int32_t redraws = 0, images = 0, view_changes = 0;
}  // namespace

TEST_F(PanelHooksTest, RequestsReachTheirHooks) {
  redraws = images = view_changes = 0;
  panel_hooks.redraw_main_panels = [] { ++redraws; };
  panel_hooks.show_image_in_preview = [] { ++images; };
  panel_hooks.map_view_changed = [] { ++view_changes; };
  panel_hooks.pick_map_corner = [](int32_t* column, int32_t* row) {
    *column = 12;
    *row = 34;
    return int32_t{kEventClickNoGadget};
  };
  redraw_main_panels();
  show_image_in_preview();
  show_image_in_preview();
  map_view_changed();
  int32_t column = -1, row = -1;
  EXPECT_EQ(pick_map_corner(&column, &row), kEventClickNoGadget);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(images, 2);
  EXPECT_EQ(view_changes, 1);
  EXPECT_EQ(column, 12);
  EXPECT_EQ(row, 34);
}

TEST_F(PanelHooksTest, UnsetHooksDrawNothingAndCancelThePick) {
  panel_hooks = PanelHooks{};
  redraw_main_panels();
  show_image_in_preview();
  map_view_changed();
  int32_t column = 7, row = 9;
  EXPECT_EQ(pick_map_corner(&column, &row), kEventRightButton);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
}
