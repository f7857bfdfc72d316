// The tapes' blocks: a block the system refuses while the pool's records grow gives back what is kept for speed without
// waiting on the pool's own lock.
#include "engine/raster/tape_blocks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <new>
#include <vector>

#include "engine/host/memory_give_back.h"
#include "tests/support/child_process.h"
#include "tests/support/failing_new.h"

TEST(TapeBlocks, ARefusalWhileTheirRecordsGrowGivesBackWithoutWaitingOnThePool) {
  const ChildEnd end = run_child_process("tape_blocks_refused", [] {
    // A pool that waits on itself never ends: the alarm ends the child instead, and the test fails.
    alarm(60);
    install_memory_give_back();
    failing_new::fail_through_new_handler(true);
    std::vector<TapeBlock> held;
    held.reserve(4096);
    // Each allocation in turn of a block that needs a new slab is refused: its records, the room to hand its blocks
    // back, the slab's own.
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
    if (tape_blocks_held_in_pool() != 0) _exit(3);
  });
  EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0)
      << (WIFSIGNALED(end.status) ? "ended by signal " + std::to_string(WTERMSIG(end.status)) : "status " + std::to_string(WEXITSTATUS(end.status)))
      << "\n" << end.err;
}
