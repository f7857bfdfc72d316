// The one entry of every user action: commands from panels, the map, menus, keys and the tool bar.
#pragma once

#include <cstdint>

struct PanelRecord;

// Runs the command to completion; does nothing while another command runs.
void engine_command(uint32_t command, int32_t x, int32_t y, PanelRecord* panel);
// Start values of the dispatcher: the panels' events send their commands to engine_command.
void reset_command_dispatch_state();
