// The command handler: the busy guard, the search of the command families, and its hook into the panels' events.
#include "engine/commands/command_dispatch.h"

#include <cstdio>
#include <new>

#include "engine/commands/command_dispatch_internal.h"
#include "engine/commands/command_rows.h"
#include "engine/host/running_work.h"
#include "engine/panels/panel_events.h"
#include "engine/raster/frame_buffers.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/panel_record.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"

namespace {
// Clears the busy flag however the command body ends, an exception included.
struct BusyScope {
  BusyScope() { engine_busy = 1; }
  ~BusyScope() { engine_busy = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};
}  // namespace

namespace {
// What a command that memory ran out in leaves behind: its panel's gadgets as they were before it (commands disable
// them while they work) and the pointer shown again; then the message.
void recover_after_out_of_memory(PanelRecord* panel, int32_t disabled_before) {
  if (panel) panel->disabled = disabled_before;
  pointer_reset_count();
  pointer_show();
  char doing[160];
  if (panel && panel->name[0]) {
    std::snprintf(doing, sizeof doing, "carrying out a command of the %s panel", panel->name);
  } else {
    std::snprintf(doing, sizeof doing, "carrying out the command");
  }
  report_out_of_memory(doing);
}
}  // namespace

const CommandRow* find_command_row(uint32_t command) {
  for (int32_t f = 0; f < command_family_count; ++f) {
    for (const CommandRow* row = command_families[f]; row->run; ++row) {
      if (static_cast<uint32_t>(row->id) == command) return row;
    }
  }
  return nullptr;
}

void engine_command(uint32_t command, int32_t x, int32_t y, PanelRecord* panel) {
  if (engine_busy) return;
  BusyScope busy;
  RunningCommand running(command, x, y, panel ? panel->name : nullptr);
  if (!panel) requester("Please report error: WL01", "OK", nullptr);
  if (const CommandRow* row = find_command_row(command)) {
    // Memory a command could not have that none of its steps handled ends the command with a message, never the
    // program: the panel it came from is usable again and the pointer shown.
    const int32_t disabled_before = panel ? panel->disabled : 0;
    try {
      row->run(static_cast<int32_t>(command), x, y, panel);
    } catch (const std::bad_alloc&) {
      recover_after_out_of_memory(panel, disabled_before);
    }
  }
}

void reset_command_dispatch_state() { panel_command_hook = engine_command; }

void require_8bit_message() { requester("This function requires 8-bit mode.", "  OK  ", nullptr); }
void require_24bit_message() { requester("This function requires 24-bit mode.", "  OK  ", nullptr); }

bool need_24bit() {
  if (vidmem24.rows) return true;
  require_24bit_message();
  return false;
}
bool need_8bit() {
  if (vidmem8.rows) return true;
  require_8bit_message();
  return false;
}
