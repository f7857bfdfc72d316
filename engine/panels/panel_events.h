// The event callbacks of the control panels and of the map and preview panels: one poll of the panel, and the
// command it returns handed on to the command dispatcher.
#pragma once

#include <cstdint>

struct PanelRecord;

// The event callback of the control panels: one poll of the panel, and its result sent as a command.
void engine_panel_event(PanelRecord* panel);
// The event callback of the map and preview panels.
void topo_panel_event(PanelRecord* panel);

// Where the panels' events send their commands: the command dispatcher sets it when the engine state is reset.
// While it is null, a command from a panel event goes nowhere.
extern void (*panel_command_hook)(uint32_t command, int32_t x, int32_t y, PanelRecord* panel);
