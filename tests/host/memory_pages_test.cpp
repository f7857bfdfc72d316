// Memory straight from the system: fresh blocks read as zeros and take writes to their last byte, large blocks
// start on a huge page boundary, and large blocks of the system host are given back by address alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/host/memory_pages.h"
#include "engine/host/system_host.h"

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
