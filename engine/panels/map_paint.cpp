// Painting and erasing objects on the map.
#include "engine/panels/map_paint.h"

#include <algorithm>

#include "engine/landscape/color_landscape.h"
#include "engine/core/command_ids.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landscape/topo_view.h"
#include "engine/panels/topo_map.h"
#include "engine/ui/panel_input.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/pointer.h"
#include "engine/ui/screen.h"

// Turns mode buttons into paint codes and applies those codes to the cover grid. A stroke in
// topo_paint_objects maps each polled pointer position to a cell, changes it with paint_cell and
// fills its rectangle on the map at once; the full map image is rebuilt after the stroke. A cell
// holds an object and a colour class separately, and the code's number decides which one is
// written.
int32_t paint_code_of_mode(int32_t mode) {
  static constexpr int32_t codes[] = {60, 61, 62, 63, 72, 73, 74, 75, 50, 51};
  if (mode >= kCmdPlacePalm && mode <= kCmdPlaceWater) return codes[mode - kCmdPlacePalm];
  if (mode == kCmdPlaceRoad) return 88;
  return -1;
}

void paint_cell(int32_t col, int32_t row, int32_t code) {
  CoverCell& cell = cover_row(row)[col];
  // Erasing works in two layers: the first pass removes the object, and the colour class goes only
  // when no object is left. A cell with object 60 over class 88 therefore takes two erasures.
  if (code == 0) {
    if (cell.object) {
      cell.object = 0;
    } else {
      cell.color_class = 0;
      derived_data.colors_done_step = land_width;
      derived_data.cliffs_done_step = land_width;
    }
  } else if ((code >= 50 && code <= 55) || (code >= 88 && code <= 91)) {
    cell.object = 0;
    cell.color_class = static_cast<uint8_t>(code);
  } else {
    cell.object = static_cast<uint8_t>(code);
  }
}

namespace {
void fill_cell_on_map(int32_t col, int32_t row) {
  const CoverCell cell = cover_row(row)[col];
  uint8_t colour = topo_object_color(cell.object);
  if (!colour) colour = topo_class_color(cell.color_class);
  int32_t x0, y0, x1, y1;
  grid_to_topo(col, row, &x0, &y0);
  grid_to_topo(col + 1, row + 1, &x1, &y1);
  // The far edges belong to the next cell, so each is pulled in by one unless the cell is too
  // small: x from 100 to 104 fills 100 to 103, but 100 to 101 stays.
  if (x1 - 1 > x0) --x1;
  if (y1 + 1 < y0) ++y1;  // the top edge (smaller y on the panel) moved down by one
  x0 = std::max(x0, 30), x1 = std::min(x1, 284);
  y1 = std::max(y1, 25), y0 = std::min(y0, 279);
  if (x0 <= x1 && y1 <= y0) fill_rect(x0, y1, x1, y0, colour);
}
}  // namespace

void topo_paint_objects(int32_t x, int32_t y, int32_t code) {
  if (!cover_rows) return;
  window_stack_push();
  use_topo_window();
  cursor_arrow();
  int32_t last_col = -999, last_row = -999;
  int32_t buttons = 1;
  bool left_landscape = false;
  for (int32_t guard = 0; buttons && guard < 1000000; ++guard) {
    if (x >= 30 && x < 285 && y >= 25 && y < 280) {
      float wx, wy;
      topo_to_world(x, y, &wx, &wy);
      int32_t col, row;
      if (!world_to_sample(wx, wy, &col, &row) || col >= grid_width || row >= grid_height) {
        left_landscape = true;
        break;
      }
      // Each cell is painted once per visit. Without this test, a pointer held still while erasing
      // would take the object on one pass and the colour class on the next.
      if (col != last_col || row != last_row) {
        paint_cell(col, row, code);
        fill_cell_on_map(col, row);
        last_col = col, last_row = row;
      }
    }
    // The cells painted so far are shown while the stroke goes on.
    pointer_pause(kReleasePollMs, false);
    if (!topo_panel || panel_mouse_held(topo_panel, &x, &y, &buttons) < 0) break;
  }
  window_stack_pop();
  if (!left_landscape) {
    topo_render();
    topo_redraw();
  }
}

void erase_user_objects() {
  if (!cover_rows) return;
  // Samples run up to and including land_height and land_width, within the allocated grid.
  for (int32_t r = 0; r <= land_height && r < grid_height; ++r) {
    CoverCell* cells = cover_row(r);
    for (int32_t c = 0; c <= land_width && c < grid_width; ++c) {
      cells[c].object = 0;
      if (cells[c].color_class >= 88 && cells[c].color_class <= 91) cells[c].color_class = 0;
    }
  }
  derived_data.colors_done_step = land_width;
  derived_data.cliffs_done_step = land_width;
  color_landscape();
  color_cliffs();
  topo_render();
  topo_redraw();
}
