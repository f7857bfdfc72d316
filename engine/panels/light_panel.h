// The Light control panel: its record, gadget table, synchronisation from the light settings, and draw callback.
// Its commands belong to the light and sky command family.
#pragma once

#include <cstdint>

struct PanelRecord;

// The compass buttons: each letter places the sun at 45 degrees above the horizon in its own direction.
constexpr int32_t kSunNorthButton = 1048, kSunSouthButton = 1049, kSunEastButton = 1050, kSunWestButton = 1051;
// The sun knob (shared with the Sky panel).
constexpr int32_t kSunKnob = 1160;

// "Light", panel type 5, 300 by 500, event callback engine_panel_event; registered as control_panels[5].
extern PanelRecord light_panel;
void light_panel_create();
int32_t light_panel_sync();
int32_t light_panel_init(PanelRecord* panel);
