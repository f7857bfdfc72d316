// Pooled threads in a program whose own thread-local storage is large: they start, and their work has its stack.
#include "engine/host/worker_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "tests/support/pooled_thread_probe.h"

namespace {
// Two megabytes of thread-local storage, eight times what a pooled thread's work has of its stack: the system places
// it on every thread's stack.
thread_local char scratch[size_t{2} << 20];

// Touches its bytes of stack one page apart, so that a stack too small meets the guard page.
void use_stack(size_t bytes) {
  volatile char block[size_t{128} << 10];
  for (size_t i = 0; i < sizeof(block) && i < bytes; i += 4096) block[i] = 1;
  block[0] = block[sizeof(block) - 1];
}
}  // namespace

TEST(WorkerThreadsLargeStorage, HelpersStartWithTheStorageOnTheirStackAndRoomBelowIt) {
  std::atomic<bool> storage_on_stack{true};
  std::atomic<size_t> room_below{~size_t{0}};
  const int32_t helpers = run_on_pooled_helpers([&] {
    const ThreadStack stack = this_thread_stack();
    ASSERT_GT(stack.size, 0u);
    const auto first = reinterpret_cast<uintptr_t>(&scratch[0]);
    const auto end = reinterpret_cast<uintptr_t>(&scratch[sizeof(scratch) - 1]) + 1;
    if (first < stack.base || end > stack.base + stack.size) storage_on_stack = false;
    if (first >= stack.base) room_below = std::min<size_t>(room_below.load(), first - stack.base);
    scratch[0] = 1;
    scratch[sizeof(scratch) - 1] = 1;
    use_stack(size_t{128} << 10);
  });
  ASSERT_GT(helpers, 0);
  EXPECT_TRUE(storage_on_stack.load());
  EXPECT_GE(room_below.load(), kWorkerStackBytes);
  EXPECT_GE(worker_stack_bytes(), kWorkerStackBytes + sizeof(scratch));
}
