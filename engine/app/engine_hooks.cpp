// The hooks of the lower layers set to the functions of the higher ones that answer them.
#include "engine/app/engine_hooks.h"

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

void wire_engine_hooks() {
  engine_cleanup_hook = engine_cleanup;
  render_redraw_hook = render_blit_from_buffers;
  terrain_hides_point_hook = terrain_hides_point;
  panel_hooks.redraw_main_panels = main_panels_redraw;
  panel_hooks.show_image_in_preview = preview_show_image;
  panel_hooks.map_view_changed = topo_view_changed;
  panel_hooks.pick_map_corner = pick_region_corner;
}
