// The tapes' blocks: a block the system refuses while the pool's records grow gives back what is kept for speed without
// waiting on the pool's own lock.
#include "engine/raster/tape_blocks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/host/memory_give_back.h"
#include "tests/support/failing_new.h"

namespace {

// Each allocation in turn of a block that needs a new slab is refused as the system refuses one (the new-handler
// gives back what is kept for speed, the pool among it): its records, the room to hand its blocks back, the slab's
// own. Ends the process with 0 once every block is back.
[[noreturn]] void refuse_each_allocation_of_a_new_slab() {
  // A pool that waits on itself never ends: the alarm ends the process instead, and the test fails.
  alarm(60);
  install_memory_give_back();
  failing_new::fail_through_new_handler(true);
  std::vector<TapeBlock> held;
  held.reserve(4096);
  for (long granted = 0; granted < 8; ++granted) {
    while (tape_blocks_held_in_pool() > 0) held.push_back(take_tape_block());
    failing_new::fail_after(granted);
    try {
      held.push_back(take_tape_block());
    } catch (const std::bad_alloc&) {
    }
    failing_new::fail_after(-1);
  }
  held.clear();
  tape_pool_release();
  std::exit(tape_blocks_held_in_pool() == 0 ? 0 : 3);
}

}  // namespace

TEST(TapeBlocks, ARefusalWhileTheirRecordsGrowGivesBackWithoutWaitingOnThePool) {
  // In a process of its own, started afresh: a child forked from this one would inherit the records of worker
  // threads other tests started, which it does not have, and the give-back would wait for them.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(refuse_each_allocation_of_a_new_slab(), testing::ExitedWithCode(0), "");
}
