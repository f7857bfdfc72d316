// Memory straight from the system: fresh blocks read as zeros and take writes to their last byte, large blocks
// start on a huge page boundary, and large blocks of the system host are given back by address alone; the heap
// spares the address space only where it is limited.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/host/memory_pages.h"
#include "engine/host/system_host.h"
#include "tests/support/address_limit.h"
#include "tests/support/process_memory.h"

namespace {

bool all_zero(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace

TEST(MemoryPages, FreshBlocksAreZeroAndWritableToTheirLastByte) {
  // Sizes below a page, between pages, below a huge page, and past one (not a whole number of pages).
  for (size_t bytes : {size_t{1}, size_t{5000}, size_t{1} << 20, kLargeBlockBytes, 3 * kLargeBlockBytes + 123}) {
    for (bool large : {false, true}) {
      auto* p = static_cast<unsigned char*>(large ? map_large_block(bytes) : map_fresh_pages(bytes));
      ASSERT_NE(p, nullptr) << bytes;
      EXPECT_TRUE(all_zero(p, bytes)) << bytes;
      std::memset(p, 0xA5, bytes);
      EXPECT_EQ(p[bytes - 1], 0xA5) << bytes;
      if (large) {
        if (bytes >= kLargeBlockBytes) {
          EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kLargeBlockBytes, 0u) << bytes;
        }
        unmap_large_block(p, bytes);
      } else {
        unmap_pages(p, bytes);
      }
    }
  }
  EXPECT_EQ(map_fresh_pages(0), nullptr);
  EXPECT_EQ(map_large_block(0), nullptr);
}

TEST(MemoryPages, LargeBlocksAreGivenBackByAddressOnce) {
  void* a = take_large_block(kLargeBlockBytes + 1);
  void* b = take_large_block(5 * kLargeBlockBytes);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  int on_stack = 0;
  EXPECT_FALSE(give_back_large_block(&on_stack));
  EXPECT_FALSE(give_back_large_block(nullptr));
  EXPECT_TRUE(give_back_large_block(b));
  EXPECT_FALSE(give_back_large_block(b));
  EXPECT_TRUE(give_back_large_block(a));
  EXPECT_FALSE(give_back_large_block(a));
}

TEST(MemoryPages, SystemHostGivesLargeAndSmallBlocksZeroFilledAndTakesBothBack) {
  SystemHost system;
  for (size_t bytes : {size_t{100}, kLargeBlockBytes - 1, kLargeBlockBytes, 3 * kLargeBlockBytes + 7}) {
    for (int round = 0; round < 2; ++round) {
      auto* p = static_cast<unsigned char*>(system.alloc_zeroed(bytes));
      ASSERT_NE(p, nullptr) << bytes;
      // The second round gets memory the first wrote over: it must come zero-filled again.
      EXPECT_TRUE(all_zero(p, bytes)) << bytes << " round " << round;
      std::memset(p, 0x5A, bytes);
      system.free_block(p);
    }
  }
}

namespace {

// Starts four threads, each allocating a little from the C library's heap while all four are alive; the growth of
// the process's address space in kilobytes.
long address_space_growth_of_four_allocating_threads() {
  const long before = memtest::status_kb("VmSize");
  long after = 0;
  std::mutex m;
  std::condition_variable all_in;
  int in = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      void* p = std::malloc(1024);
      std::unique_lock<std::mutex> lock(m);
      if (++in == 4) {
        after = memtest::status_kb("VmSize");
        all_in.notify_all();
      }
      all_in.wait(lock, [&] { return in == 4; });
      lock.unlock();
      std::free(p);
    });
  }
  for (std::thread& t : threads) t.join();
  return after - before;
}

// In a process of its own: 0 when the threads' growth is as expected with (limited) or without a limit.
[[noreturn]] void check_heaps(bool limited) {
  if (limited) {
    const long size_kb = memtest::status_kb("VmSize");
    const rlimit limit{static_cast<rlim_t>(size_kb + 1024 * 1024) * 1024, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(90);
  }
  if (spare_address_space_if_limited() != limited) std::exit(91);
  const long growth = address_space_growth_of_four_allocating_threads();
  // A heap of a thread's own reserves 64 MB; the threads' stacks take 8 MB each at most.
  if (limited) std::exit(growth < 4 * 8 * 1024 + 16 * 1024 ? 0 : 92);
  std::exit(growth >= 64 * 1024 ? 0 : 93);
}

// In a process of its own, under a limit: 0 when the heap, out of free room, grows by about what a small block needs.
[[noreturn]] void check_heap_growth() {
  const long size_kb = memtest::status_kb("VmSize");
  const rlimit limit{static_cast<rlim_t>(size_kb + 64 * 1024) * 1024, RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(90);
  if (!spare_address_space_if_limited()) std::exit(91);
  std::vector<void*> kept;
  kept.reserve(100000);
  const auto* end = static_cast<const char*>(sbrk(0));
  while (static_cast<const char*>(sbrk(0)) == end && kept.size() < kept.capacity()) kept.push_back(std::malloc(1024));
  const auto* grown = static_cast<const char*>(sbrk(0));
  std::exit(grown > end && grown - end <= 16 * 1024 ? 0 : 92);
}

}  // namespace

// Under a limit the heap grows by what an allocation needs: by default it grows by 128 kB more, address space that a
// block mapped apart cannot use, and a small block then failed where room for it was left.
TEST(MemoryPages, TheHeapGrowsByWhatABlockNeedsUnderALimit) {
  if (address_limit::kUntestable) GTEST_SKIP() << address_limit::kUntestable;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(check_heap_growth(), testing::ExitedWithCode(0), "");
}

// Under a limit on the address space every thread allocates from the one heap, which reserves no room of its own for
// each; without one, each keeps a heap of its own, for speed.
TEST(MemoryPages, ThreadsShareOneHeapOnlyUnderALimit) {
  if (address_limit::kUntestable) GTEST_SKIP() << address_limit::kUntestable;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(check_heaps(false), testing::ExitedWithCode(0), "") << "without a limit";
  EXPECT_EXIT(check_heaps(true), testing::ExitedWithCode(0), "") << "under a limit";
}
