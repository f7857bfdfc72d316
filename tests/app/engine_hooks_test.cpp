// The engine's wiring: the reset of the engine state sets every hook through which a lower layer reaches a higher
// one, so that start-up and every test run with the calls the layers above answer.
#include "engine/app/engine_hooks.h"

#include <gtest/gtest.h>

#include "engine/app/engine_state.h"
#include "engine/core/fatal.h"
#include "engine/panels/preview_panel.h"
#include "engine/panels/region_picks.h"
#include "engine/panels/topo_map.h"
#include "engine/panels/topo_panel.h"
#include "engine/raster/render_window.h"
#include "engine/render/visibility.h"
#include "engine/scene/render_services.h"
#include "engine/ui/panel_hooks.h"
#include "engine/ui/pointer.h"
#include "engine/ui/render_redraw.h"

TEST(EngineHooks, ResetSetsEveryHookAgainAfterItWasCleared) {
  engine_cleanup_hook = nullptr;
  render_redraw_hook = nullptr;
  terrain_hides_point_hook = nullptr;
  panel_hooks = PanelHooks{};
  reset_engine_state();
  EXPECT_EQ(engine_cleanup_hook, &engine_cleanup);
  EXPECT_EQ(render_redraw_hook, &render_blit_from_buffers);
  EXPECT_EQ(terrain_hides_point_hook, &terrain_hides_point);
  EXPECT_EQ(panel_hooks.redraw_main_panels, &main_panels_redraw);
  EXPECT_EQ(panel_hooks.show_image_in_preview, &preview_show_image);
  EXPECT_EQ(panel_hooks.map_view_changed, &topo_view_changed);
  EXPECT_EQ(panel_hooks.pick_map_corner, &pick_region_corner);
}
