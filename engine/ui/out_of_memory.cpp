// Messages for a failure for want of memory, and their count.
#include "engine/ui/out_of_memory.h"

#include <cstdio>
#include <new>

#include "engine/ui/panel_record.h"

int32_t memory_errors_shown = 0;

int memory_requester(const char* text, const char* button1, const char* button2, Closing closing) {
  ++memory_errors_shown;
  try {
    return requester(text, button1, button2, closing);
  } catch (const std::bad_alloc&) {
    // Not even the message could be shown: the count still fails the run, and a question takes the answer that
    // goes no further.
    return button2 ? 0 : 1;
  }
}

void panel_event_reporting_memory(PanelRecord* record) {
  if (!record || !record->event) return;
  char doing[96];
  std::snprintf(doing, sizeof doing, "carrying out a command of the %s panel", record->name);
  run_reporting_memory(doing, [&] { record->event(record); });
}

void report_out_of_memory(const char* doing) {
  // In a fixed buffer: the message must not need the memory that ran out.
  char text[256];
  std::snprintf(text, sizeof text, "Out of memory while %s.", doing);
  memory_requester(text, "  OK  ", nullptr);
}
