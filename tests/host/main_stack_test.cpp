// The main thread's stack room is counted from what the stack already holds: the room taken and the limit asked for
// keep the whole stack (the arguments, the environment and the frames above the caller, which lie in the same
// mapping) within the stack limit, on pages of any size; and the stack's top is found from the process's mappings.
#include "engine/host/main_stack.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/auxv.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/host/page_size.h"
#include "tests/support/child_process.h"

namespace {
// Set in a child process whose system refuses to raise the stack limit, as a security policy may.
std::atomic<bool> refuse_stack_limit{false};
}  // namespace

// The test program's setrlimit: the C library's, but for a stack limit while a test has it refused.
extern "C" int setrlimit(__rlimit_resource_t resource, const struct rlimit* limit) noexcept {
  using Set = int (*)(__rlimit_resource_t, const struct rlimit*);
  static const auto next = reinterpret_cast<Set>(dlsym(RTLD_NEXT, "setrlimit"));
  if (resource == RLIMIT_STACK && refuse_stack_limit.load()) {
    errno = EPERM;
    return -1;
  }
  if (!next) {
    errno = ENOSYS;
    return -1;
  }
  return next(resource, limit);
}

namespace {

constexpr size_t kKilobyte = 1024;
constexpr size_t kRoom = 1024 * kKilobyte;

TEST(MainStack, TheRoomKeepsTheWholeStackWithinItsLimit) {
  constexpr size_t kPages[] = {4 * kKilobyte, 16 * kKilobyte, 64 * kKilobyte};
  // What the stack holds above the caller: a few frames, a large environment, the most arguments and environment a
  // 1 MB limit lets the system take (a quarter of it), more than the limit.
  constexpr size_t kHeld[] = {9 * kKilobyte, 75 * kKilobyte + 123, 256 * kKilobyte, 1100 * kKilobyte};
  constexpr uint64_t kLimits[] = {1024 * kKilobyte, 1100 * kKilobyte, 8192 * kKilobyte, UINT64_MAX};
  for (const size_t page : kPages) {
    for (const size_t held : kHeld) {
      for (const uint64_t limit : kLimits) {
        SCOPED_TRACE("pages of " + std::to_string(page) + ", held " + std::to_string(held) + ", limit " +
                     std::to_string(limit));
        const size_t grow = main_stack_growth(kRoom, held, limit, page);
        EXPECT_LE(grow, kRoom);
        EXPECT_EQ(grow % page, 0u);
        if (limit == UINT64_MAX) {
          EXPECT_EQ(grow, kRoom);
          continue;
        }
        if (held >= limit) {
          EXPECT_EQ(grow, 0u);
        } else {
          // The stack's lowest page counts whole, and a guard page below it: the stack then spans the held bytes, the
          // room, and up to two pages.
          EXPECT_LE(held + grow + 2 * page, limit);
          // What the limit leaves is taken, but for the frames that take it, a guard page and the pages' rounding.
          EXPECT_GE(grow + 3 * page + 8 * kKilobyte, std::min<uint64_t>(kRoom, limit - held));
        }
        // Under the limit asked for, the whole room.
        EXPECT_EQ(main_stack_growth(kRoom, held, main_stack_limit_for(kRoom, held, page), page), kRoom);
      }
    }
  }
}

// Where the stack limit leaves less than the least room beside what the stack holds, the room is not enough, and the
// limit it needs is the least one with that room; where it is enough, the room taken holds the least room.
TEST(MainStack, TheLeastRoomIsThereOnlyWhereTheLimitLeavesIt) {
  constexpr size_t kLeast = 512 * kKilobyte;
  constexpr size_t kPage = 4 * kKilobyte;
  struct Case {
    const char* name;
    size_t held;
    uint64_t limit;
    bool enough;
  };
  const Case cases[] = {
      {"an environment of 40,000 bytes under 128 kB", 45 * kKilobyte, 128 * kKilobyte, false},
      {"20 arguments of 4,000 bytes under 128 kB", 85 * kKilobyte, 128 * kKilobyte, false},
      {"700 variables of 90 bytes under 176 kB", 72 * kKilobyte, 176 * kKilobyte, false},
      {"a few frames under 176 kB", 9 * kKilobyte, 176 * kKilobyte, false},
      {"a few frames under 8 MB", 9 * kKilobyte, 8192 * kKilobyte, true},
      {"an environment of 200,000 bytes under 1 MB", 205 * kKilobyte, 1024 * kKilobyte, true},
      {"more than the limit", 1100 * kKilobyte, 1024 * kKilobyte, false},
      {"a large environment without a limit", 1100 * kKilobyte, UINT64_MAX, true},
      {"the limit it needs, to the byte", 75 * kKilobyte + 123,
       main_stack_limit_for(kLeast, 75 * kKilobyte + 123, kPage), true},
      {"a page less than it needs", 75 * kKilobyte + 123,
       main_stack_limit_for(kLeast, 75 * kKilobyte + 123, kPage) - kPage, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(main_stack_room_enough(kLeast, c.held, c.limit, kPage), c.enough);
    const size_t grow = main_stack_growth(kRoom, c.held, c.limit, kPage);
    if (c.enough) {
      EXPECT_GE(grow, kLeast);
    } else {
      EXPECT_LT(grow, kLeast);
      // The limit it needs leaves the least room, above the one it has.
      EXPECT_GT(main_stack_limit_for(kLeast, c.held, kPage), c.limit);
      EXPECT_GE(main_stack_growth(kRoom, c.held, main_stack_limit_for(kLeast, c.held, kPage), kPage), kLeast);
    }
  }
}

// The system starts the stack a random distance below the arguments and the environment (up to 8 kB, or a page): the
// limit said to be needed, counted at one start, holds the least room at every other start with the same ones.
TEST(MainStack, TheLimitSaidToBeNeededHoldsTheLeastRoomWhereverTheStackStarts) {
  constexpr size_t kLeast = 512 * kKilobyte;
  constexpr size_t kAlignment = 16;  // of the stack's start
  for (const size_t page : {4 * kKilobyte, 16 * kKilobyte, 64 * kKilobyte}) {
    const size_t farthest = std::max(8 * kKilobyte, page) - kAlignment;
    for (const size_t strings : {9 * kKilobyte, 45 * kKilobyte + 123, 85 * kKilobyte}) {
      for (const size_t said_at : {size_t{0}, kAlignment, 4 * kKilobyte, farthest}) {
        const uint64_t needed = main_stack_limit_needed(kLeast, strings + said_at, page);
        for (const size_t run_at : {size_t{0}, kAlignment, 4 * kKilobyte, farthest}) {
          SCOPED_TRACE("pages of " + std::to_string(page) + ", " + std::to_string(strings) + " bytes above, started " +
                       std::to_string(said_at) + " then " + std::to_string(run_at) + " bytes below them");
          EXPECT_TRUE(main_stack_room_enough(kLeast, strings + run_at, needed, page));
        }
      }
    }
  }
}

// The process raises a soft stack limit below its need up to the hard one: a limit that is still too small is the
// hard one, and the message names that. Only where the system will not let the soft limit be raised is the soft one
// the limit counted, and named.
TEST(MainStack, ALimitTooSmallIsTheHardOneUnlessTheSoftOneCouldNotBeRaised) {
  constexpr uint64_t kMegabyte = 1024 * kKilobyte;
  // Above what this process's stack holds already, which a lower limit would keep from growing; below the least room.
  constexpr uint64_t kSoft = 4 * kMegabyte, kHard = 6 * kMegabyte;
  constexpr size_t kLeast = 16 * kMegabyte;
  struct Case {
    const char* name;
    uint64_t soft;
    bool refused;
    uint64_t limit;
    bool hard;
  };
  const Case cases[] = {
      {"a soft limit below the hard one, raised to it", kSoft, false, kHard, true},
      {"soft and hard limits alike", kHard, false, kHard, true},
      {"a soft limit below the hard one that may not be raised", kSoft, true, kSoft, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildEnd end = run_child_process("main_stack_limit", [&c] {
      const rlimit limits{c.soft, kHard};
      if (setrlimit(RLIMIT_STACK, &limits) != 0) _exit(90);
      refuse_stack_limit.store(c.refused);
      const MainStackRoom room = take_main_stack_room(2 * kLeast, kLeast, 0);
      std::fprintf(stderr, "%d %llu %d", static_cast<int>(room.result), static_cast<unsigned long long>(room.limit),
                   room.limit_is_hard ? 1 : 0);
      std::fflush(stderr);
      _exit(0);
    });
    if (WIFEXITED(end.status) && WEXITSTATUS(end.status) == 90) GTEST_SKIP() << "the hard stack limit is below 6 MB";
    ASSERT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status << " " << end.err;
    int result = -1, hard = -1;
    unsigned long long limit = 0;
    ASSERT_EQ(std::sscanf(end.err.c_str(), "%d %llu %d", &result, &limit, &hard), 3) << end.err;
    EXPECT_EQ(result, static_cast<int>(MainStackRoomResult::kLimitTooSmall));
    EXPECT_EQ(limit, c.limit);
    EXPECT_EQ(hard == 1, c.hard);
  }
}

// Reads its text in pieces of at most `piece` characters.
struct PieceSource {
  std::string text;
  size_t piece;
  size_t at = 0;
};
size_t read_pieces(void* source, char* into, size_t room) {
  auto& s = *static_cast<PieceSource*>(source);
  const size_t n = std::min({room, s.piece, s.text.size() - s.at});
  std::memcpy(into, s.text.data() + s.at, n);
  s.at += n;
  return n;
}

TEST(MainStack, TheMappingHoldingAnAddressIsFoundInTheProcesssMappings) {
  const std::string long_path(10000, 'p');
  const std::string maps =
      "55d0c8a00000-55d0c8a21000 r--p 00000000 08:01 123 /usr/bin/dalvenor\n"
      "7f0a10000000-7f0a10021000 rw-p 00000000 00:00 0 /" + long_path + "\n"
      "not a mapping 7ffd2a000000-7ffd2b000000\n"
      "7ffd2a3c1000-7ffd2a3e3000 rw-p 00000000 00:00 0                          [stack]\n"
      "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0                  [vsyscall]";
  struct Case {
    uintptr_t address;
    uintptr_t end;
  };
  const Case cases[] = {
      {0x7ffd2a3c1000, 0x7ffd2a3e3000},  // the stack's first byte
      {0x7ffd2a3e2fff, 0x7ffd2a3e3000},  // its last
      {0x7ffd2a3e3000, 0},               // just above it
      {0x7f0a10000010, 0x7f0a10021000},  // a mapping with a long name
      {0x7ffd2a800000, 0},               // only in a line that lists no mapping
      {0xffffffffff600800, 0xffffffffff601000},  // the last line, without its newline
      {0x1000, 0},
  };
  for (const size_t piece : {size_t{1}, size_t{7}, size_t{512}, maps.size()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("pieces of " + std::to_string(piece) + ", address " + std::to_string(c.address));
      PieceSource source{maps, piece};
      EXPECT_EQ(mapping_end_holding(c.address, read_pieces, &source), c.end);
    }
  }
}

// On this process's main thread (the tests run on it): the top is the end of the mapping the system lists as the
// stack, and the program's file name lies at it, where the top is found when the mappings cannot be read.
TEST(MainStack, TheMainThreadsStackTopIsTheEndOfItsMapping) {
  const auto address = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t listed = 0;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("[stack]") == std::string::npos) continue;
    std::istringstream(line.substr(line.find('-') + 1)) >> std::hex >> listed;
  }
  ASSERT_NE(listed, 0u);
  EXPECT_EQ(main_stack_top(address), listed);
  const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(whole_pages(reinterpret_cast<uintptr_t>(name) + std::strlen(name) + 1, system_page_bytes()), listed);
}

}  // namespace
