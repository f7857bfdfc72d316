// Modal picks on the topographic map: the corner of a quarter-size square and the render bounding box.
#pragma once

#include <cstdint>

// The rubber band the picks show on the map: a rectangle between two map positions (panel coordinates), inverted
// on the map canvas while `visible` is set, so that inverting it again removes it; `draws` counts the rectangles
// drawn, `removals` the removals.
struct MapRubberBand {
  int32_t x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  int32_t visible = 0;
  int32_t draws = 0;
  int32_t removals = 0;
};
extern MapRubberBand map_rubber_band;
void reset_map_rubber_band();

// The corner of a square of half the map's side placed with the pointer (the map first shows the whole
// landscape). 1 after a left click, 3 when the right button or Esc cancelled; the corner sample is written either
// way.
int32_t pick_region_corner(int32_t* column, int32_t* row);
// A rectangle marked with two clicks on the map: 1 with ordered corners clamped to the landscape, -1 when cancelled
// (right button or Esc) or when the first click lay outside the map.
int32_t mark_bounding_box(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
// The "BB" button: marks the render bounding box; 1 after marking, -1 when cancelled (the box stays as it was).
int32_t mark_landscape_region();
