// The map picks: the Topo panel polled in their own loops, a rubber band shown on the map while the pointer moves,
// results as grid samples.
#include "engine/panels/region_picks.h"

#include <algorithm>
#include <climits>

#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/landscape/topo_view.h"
#include "engine/panels/cursor_position.h"
#include "engine/panels/topo_map.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/panel_input.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/panel_record.h"
#include "engine/ui/pointer.h"
#include "engine/ui/screen.h"
#include "engine/ui/status.h"

MapRubberBand map_rubber_band;

void reset_map_rubber_band() { map_rubber_band = MapRubberBand{}; }

namespace {

// The corner pick polls every 20 ms, the bounding box more often so that its band follows the pointer closely.
constexpr int32_t kCornerPollMs = 20;
constexpr int32_t kBoxPollMs = kClickPollMs;

bool ends_pick(int32_t result) { return result == kEventClickNoGadget || result == kEventRightButton; }

void invert_segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (topo_clip_line(&x0, &y0, &x1, &y1)) draw_line(x0, y0, x1, y1, ui_color_invert);
}

// Inverts the band's rectangle on the map, cut to the map area; every pixel once, so that the same call again
// puts the map back as it was.
void invert_band(const MapRubberBand& b) {
  const int32_t left = std::min(b.x0, b.x1), right = std::max(b.x0, b.x1);
  const int32_t top = std::min(b.y0, b.y1), bottom = std::max(b.y0, b.y1);
  window_stack_push();
  use_topo_window();
  pointer_hide();
  invert_segment(left, top, right, top);
  if (bottom != top) invert_segment(left, bottom, right, bottom);
  if (bottom - top >= 2) {
    invert_segment(left, top + 1, left, bottom - 1);
    if (right != left) invert_segment(right, top + 1, right, bottom - 1);
  }
  pointer_show();
  window_stack_pop();
}

// Moves the band to a new rectangle (map panel positions).
void band_draw(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  MapRubberBand& b = map_rubber_band;
  if (b.visible && b.x0 == x0 && b.y0 == y0 && b.x1 == x1 && b.y1 == y1) return;
  if (b.visible) invert_band(b);
  b.x0 = x0;
  b.y0 = y0;
  b.x1 = x1;
  b.y1 = y1;
  b.visible = 1;
  ++b.draws;
  invert_band(b);
}

void band_remove() {
  MapRubberBand& b = map_rubber_band;
  if (b.visible) invert_band(b);
  b = MapRubberBand{-1, -1, -1, -1, 0, b.draws, b.removals + 1};
}

void to_sample(int32_t px, int32_t py, int32_t* column, int32_t* row) {
  float wx = 0.0f, wy = 0.0f;
  topo_to_world(px, py, &wx, &wy);
  world_to_sample(wx, wy, column, row);
}

bool on_map(int32_t x, int32_t y) {
  return x >= kTopoLeft && x <= kTopoLeft + kTopoSize - 1 && y >= kTopoBottom - kTopoSize + 1 && y <= kTopoBottom;
}

// The click that ends a pick is taken whole: its release is waited for here, so that it never reaches the map after
// the pick as an input of its own, which the map answers as the pointer's arrival, with the read-out of the
// pointer's position. A pick ends the same way however long the button is held.
void take_whole_click() {
  if (topo_panel) wait_no_button(topo_panel);
  click_latch = 0;
}

}  // namespace

int32_t pick_region_corner(int32_t* column, int32_t* row) {
  // The map is redrawn showing the whole landscape: the scale the corner is read at is the one on the screen.
  topo_reset_view();
  click_latch = 1;  // a button still held from the click that started the command is no click on the map
  int32_t x = 0, y = 0, last_x = INT32_MIN, last_y = INT32_MIN, result = 0;
  for (;;) {
    result = poll_map_pick(&x, &y);
    if (x != last_x || y != last_y) {
      band_draw(x, y, x + kTopoSize / 2, y - kTopoSize / 2);
      // The prompt the caller put on the status line stays until the pointer moves: on a slow machine the first
      // pass comes after the status line's throttle has passed, and would replace it at once.
      if (last_x != INT32_MIN) show_cursor_position(x, y);
      last_x = x;
      last_y = y;
    }
    if (ends_pick(result)) break;
    pointer_pause(kCornerPollMs, true);
  }
  band_remove();
  take_whole_click();
  to_sample(x, y, column, row);
  return result;
}

namespace {
// The two clicks of the bounding box, the band following the pointer between them; 1 with the sample rectangle
// written, -1 when given up.
int32_t follow_bounding_box(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  click_latch = 1;  // a button still held from the click that started the command is no click on the map
  int32_t ax = 0, ay = 0, result = 0;
  for (;;) {
    result = poll_map_pick(&ax, &ay);
    if (ends_pick(result)) break;
    pointer_pause(kBoxPollMs, true);
  }
  if (result == kEventRightButton || !on_map(ax, ay)) {
    take_whole_click();
    return -1;
  }
  int32_t bx = ax, by = ay, last_x = ax, last_y = ay;
  for (;;) {
    result = poll_map_pick(&bx, &by);
    if (bx != last_x || by != last_y) {
      band_draw(ax, ay, bx, by);
      last_x = bx;
      last_y = by;
    }
    if (ends_pick(result)) break;
    pointer_pause(kBoxPollMs, true);
  }
  band_remove();
  take_whole_click();
  if (result == kEventRightButton) return -1;
  int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  to_sample(ax, ay, &c0, &r0);
  to_sample(bx, by, &c1, &r1);
  if (c0 > c1) std::swap(c0, c1);
  if (r0 > r1) std::swap(r0, r1);
  *x0 = std::clamp(c0, 0, land_width);
  *x1 = std::clamp(c1, 0, land_width);
  *y0 = std::clamp(r0, 0, land_height);
  *y1 = std::clamp(r1, 0, land_height);
  return 1;
}
}  // namespace

int32_t mark_bounding_box(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  cursor_arrow();
  show_status("Mark bounding box:");
  const int32_t result = follow_bounding_box(x0, y0, x1, y1);
  show_status("");  // the prompt goes with the pick, marked or given up
  return result;
}

int32_t mark_landscape_region() {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (mark_bounding_box(&x0, &y0, &x1, &y1) != 1) return -1;
  render_settings.bbox_x0 = x0;
  render_settings.bbox_y0 = y0;
  render_settings.bbox_x1 = x1;
  render_settings.bbox_y1 = y1;
  render_settings.bbox_enabled = 1;
  return 1;
}
