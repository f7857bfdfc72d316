// A pooled worker thread's block of pages is laid out on whole pages of the system's size, whatever that size is:
// each guard page can be protected on its own, and each stack holds what it must.
#include "engine/host/thread_block_layout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/host/crash_report.h"
#include "engine/host/library_stack_share.h"
#include "engine/host/page_size.h"
#include "engine/host/worker_threads.h"

namespace {

TEST(ThreadBlockLayout, EveryGuardAndStackLiesOnWholePagesOfEachSize) {
  constexpr size_t kPages[] = {size_t{4} << 10, size_t{16} << 10, size_t{64} << 10};
  // What the C library may take of a stack's top: a few small pages, a size of no page, a sanitizer's runtime.
  constexpr size_t kShares[] = {size_t{8} << 10, 12345, size_t{900} << 10};
  for (const size_t page : kPages) {
    for (const size_t share : kShares) {
      SCOPED_TRACE("pages of " + std::to_string(page) + " bytes, the library's share " + std::to_string(share));
      const ThreadBlockLayout l = thread_block_layout(page, share);
      // The two protected ranges, the guard at the block's start and the one at the stack's start, and the stacks.
      EXPECT_EQ(l.guard_bytes, page);
      EXPECT_EQ(l.stack_offset % page, 0u);
      EXPECT_EQ(l.signal_stack_offset % page, 0u);
      EXPECT_EQ(l.signal_stack_bytes % page, 0u);
      EXPECT_EQ(l.stack_bytes % page, 0u);
      EXPECT_EQ(l.block_bytes % page, 0u);
      // In this order, apart, inside the block, and each as large as it must be.
      EXPECT_GE(l.signal_stack_offset, l.guard_bytes);
      EXPECT_GE(l.signal_stack_bytes, kSignalStackBytes);
      EXPECT_GE(l.stack_offset, l.signal_stack_offset + l.signal_stack_bytes);
      EXPECT_GE(l.stack_bytes, l.guard_bytes + kWorkerStackBytes + share);
      EXPECT_EQ(l.block_bytes, l.stack_offset + l.stack_bytes);
    }
  }
}

// The pool's threads take the layout on the system's own pages.
TEST(ThreadBlockLayout, TheWorkersStacksAreLaidOutOnTheSystemsPages) {
  EXPECT_EQ(system_page_bytes(), static_cast<size_t>(sysconf(_SC_PAGESIZE)));
  const size_t share = library_stack_share();
  ASSERT_GT(share, 0u);
  EXPECT_EQ(share % system_page_bytes(), 0u);
  EXPECT_EQ(worker_stack_bytes(), thread_block_layout(system_page_bytes(), share).stack_bytes);
}

}  // namespace
