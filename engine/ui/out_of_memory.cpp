// Messages for a failure for want of memory, and their count.
#include "engine/ui/out_of_memory.h"

#include <cstdio>
#include <new>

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

void report_out_of_memory(const char* doing) {
  // In a fixed buffer: the message must not need the memory that ran out.
  char text[256];
  std::snprintf(text, sizeof text, "Out of memory while %s.", doing);
  memory_requester(text, "  OK  ", nullptr);
}
