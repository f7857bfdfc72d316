// The message that memory ran out reaches the user even when showing it is what runs out of memory.
#include "engine/ui/out_of_memory.h"

#include <gtest/gtest.h>

#include "tests/support/engine_test.h"
#include "tests/support/failing_new.h"
#include "tests/support/headless_host.h"

namespace {

class OutOfMemoryMessage : public EngineTest {
 protected:
  ~OutOfMemoryMessage() override { failing_new::fail_after(-1); }
};

}  // namespace

TEST_F(OutOfMemoryMessage, IsShownFromTheRoomSetAsideWhenShowingItRunsOut) {
  struct Case {
    const char* name;
    long granted;  // allocations granted before the one that fails
  };
  // The message's first allocation fails, and one further on.
  for (const Case c : {Case{"its first allocation", 0}, Case{"a later allocation", 1}}) {
    SCOPED_TRACE(c.name);
    ScopedHeadlessHost h;
    set_aside_message_memory();
    const int32_t counted = memory_errors_shown;
    failing_new::fail_after(c.granted);
    report_out_of_memory("rendering a 320 by 240 image");
    const bool failed = failing_new::failed();
    failing_new::fail_after(-1);
    EXPECT_TRUE(failed);
    ASSERT_EQ(h->messages.size(), 1u);
    EXPECT_EQ(h->messages[0].text, "Out of memory while rendering a 320 by 240 image.");
    EXPECT_EQ(memory_errors_shown, counted + 1);
  }
}
