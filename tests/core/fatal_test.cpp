// The fatal exit: the clean-up hook runs before and after the last message, which has the "Oh no!" button, and the
// program ends with exit code 10; without the hook it ends the same way.
#include "engine/core/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/headless_host.h"

namespace {
HeadlessHost* shown_on = nullptr;

// Prints what the host has shown so far, so that the test sees the order in the ended program's error stream.
void report_cleanup() {
  if (shown_on->messages.empty()) {
    std::fprintf(stderr, "clean-up before the message\n");
  } else {
    std::fprintf(stderr, "clean-up after \"%s\" [%s]\n", shown_on->messages.back().text.c_str(),
                 shown_on->messages.back().button1.c_str());
  }
}
}  // namespace

TEST(FatalExit, CleansUpAroundTheLastMessageAndEndsWithCode10) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScopedHeadlessHost host;
  shown_on = &*host;
  void (*const saved)() = engine_cleanup_hook;
  engine_cleanup_hook = report_cleanup;
  EXPECT_EXIT(fatal_exit("Out of memory while resizing landscape."), testing::ExitedWithCode(10),
              "clean-up before the message.*clean-up after \"Out of memory while resizing landscape.\" \\[Oh no!\\]");
  engine_cleanup_hook = nullptr;
  EXPECT_EXIT(fatal_exit("Insufficient memory, exiting."), testing::ExitedWithCode(10), "");
  engine_cleanup_hook = saved;
}
