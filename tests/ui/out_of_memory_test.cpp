// The message that memory ran out reaches the user even when showing it is what runs out of memory.
#include "engine/ui/out_of_memory.h"

#include <gtest/gtest.h>

#include "engine/host/memory_give_back.h"
#include "engine/host/worker_threads.h"
#include "tests/support/engine_test.h"
#include "tests/support/failing_new.h"
#include "tests/support/headless_host.h"

namespace {

class OutOfMemoryMessage : public EngineTest {
 protected:
  ~OutOfMemoryMessage() override {
    failing_new::fail_after(-1);
    failing_new::refuse_after(-1);
  }
};

}  // namespace

TEST_F(OutOfMemoryMessage, IsShownFromTheRoomSetAsideWhenShowingItRunsOut) {
  struct Case {
    const char* name;
    long granted;  // allocations granted before they are refused
  };
  // Memory is refused from the message's first allocation on, or from one further on, until address space is given
  // back, as under a limit on the address space: only the room set aside for the message, given back, lets it show.
  for (const Case c : {Case{"its first allocation", 0}, Case{"a later allocation", 1}}) {
    SCOPED_TRACE(c.name);
    ScopedHeadlessHost h;
    set_aside_message_memory();
    // Nothing else is kept that could be given back.
    end_worker_threads();
    give_back_kept_memory();
    const int32_t counted = memory_errors_shown;
    failing_new::refuse_after(c.granted);
    report_out_of_memory("rendering a 320 by 240 image");
    const bool failed = failing_new::failed();
    failing_new::refuse_after(-1);
    EXPECT_TRUE(failed);
    ASSERT_EQ(h->messages.size(), 1u);
    EXPECT_EQ(h->messages[0].text, "Out of memory while rendering a 320 by 240 image.");
    EXPECT_EQ(memory_errors_shown, counted + 1);
  }
}
