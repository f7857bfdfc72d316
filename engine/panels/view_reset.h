// Resets after a new or resized landscape: sample spacing, view state, map view and preview.
#pragma once

#include "engine/landscape/topo_view.h"  // topo_reset_view, for the callers of the resets
#include "engine/panels/preview_panel.h"  // preview_refresh, for the callers of the resets


// origin_x, origin_y, origin_z := 0 and grid_spacing_x, grid_spacing_y := 30.0 metres.
void reset_sample_spacing();
// The view, levels and derived data back to their defaults after a new landscape; the map is reset to the whole
// landscape and redrawn, and the open panels show the new view.
void reset_view_state();
