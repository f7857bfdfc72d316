// The sun and moon placement commands: the direction picker started from the body's direction.
#pragma once

struct PanelRecord;

// Opens the picker titled "        Set sun position:       " (mode 10) over the panel; when the user accepts,
// the sun moves to sun_distance along the chosen direction. The light keeps its direction.
void set_sun_position_dialog(PanelRecord* panel);
// Opens the picker titled "       Set moon position:       " (mode 9) over the panel; when the user accepts,
// the moon moves to moon_distance along the chosen direction.
void set_moon_position_dialog(PanelRecord* panel);
