// Messages for a failure for want of memory, and their count.
#include "engine/ui/out_of_memory.h"

#include <cstdio>
#include <new>

#include "engine/host/memory_give_back.h"
#include "engine/host/memory_pages.h"
#include "engine/ui/panel_record.h"

int32_t memory_errors_shown = 0;

namespace {

// Address space set aside for the message that memory ran out: showing a message takes some memory of its own
// (its text escaped, the host's lines), which may be the very memory that ran out.
constexpr size_t kMessageRoomBytes = size_t{256} << 10;
void* message_room = nullptr;

}  // namespace

void set_aside_message_memory() {
  if (message_room == nullptr) message_room = map_fresh_pages(kMessageRoomBytes);
}

int memory_requester(const char* text, const char* button1, const char* button2, Closing closing) {
  ++memory_errors_shown;
  try {
    return requester(text, button1, button2, closing);
  } catch (const std::bad_alloc&) {
  }
  // The message could not be shown for want of memory: the room set aside for it is given back, with what is kept
  // for speed, and it is shown once more; the room is set aside again after it.
  unmap_pages(message_room, kMessageRoomBytes);
  message_room = nullptr;
  give_back_kept_memory();
  int answer = button2 ? 0 : 1;
  try {
    answer = requester(text, button1, button2, closing);
  } catch (const std::bad_alloc&) {
    // Not even then: the count still fails the run, and a question takes the answer that goes no further.
  }
  set_aside_message_memory();
  return answer;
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
