// The system host: a clock that runs by itself, zero-filled memory and the opener of files.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/host/interrupt_signals.h"
#include "engine/host/system_host.h"
#include "tests/support/child_process.h"
#include "tests/support/default_signal_actions.h"

TEST(SystemHost, ClockRunsWithRealTime) {
  SystemHost system;
  const uint32_t start = system.tick_count();
  system.sleep_ms(30);
  const uint32_t elapsed = system.tick_count() - start;  // wraps like the engine's own differences
  EXPECT_GE(elapsed, 25u);
  EXPECT_LT(elapsed, 10000u);
}

// A sleep ends at the first interrupting signal, whether it came before the sleep or while another thread waits in
// it: a ten-minute sleep left to run would outlive Ctrl-C (the test's own time limit would end it first).
TEST(SystemHost, ASleepEndsAtTheFirstInterruptingSignal) {
  for (const bool during : {false, true}) {
    const ChildEnd end = run_child_process("system_host_sleep", [during] {
      const DefaultSignalActions foreground;
      install_interrupt_signals();
      SystemHost system;
      const uint32_t start = system.tick_count();
      std::thread signaller;
      if (during) {
        signaller = std::thread([] { kill(getpid(), SIGINT); });
      } else {
        raise(SIGINT);
      }
      system.sleep_ms(600000);
      const uint32_t slept = system.tick_count() - start;
      if (signaller.joinable()) signaller.join();
      if (interrupt_signal() != SIGINT) _exit(2);
      _exit(slept < 300000u ? 0 : 3);
    });
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << "during " << during << ": " << end.status;
  }
}

TEST(SystemHost, MemoryIsZeroFilledAndQuestionsTakeTheFirstButton) {
  SystemHost system;
  auto* block = static_cast<unsigned char*>(system.alloc_zeroed(4096));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0) << i;
  system.free_block(block);
  int32_t value = 7;
  EXPECT_EQ(system.ask_value("How many?", "OK", "Cancel", &value, true), 1);
  EXPECT_EQ(value, 7);
  // A prompt with one button that a person could close as cancelled is not: no one is there to close it.
  EXPECT_EQ(system.ask_value("Select JPEG quality (25-100):", "  OK  ", nullptr, &value, true), 1);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(system.ask_yes_no("Continue?", "Yes", "No", true, 1), 1);
}

// A question whose unattended answer is its second button gets that answer, and the line printed says which.
TEST(SystemHost, AQuestionTakesItsUnattendedAnswerAndSaysWhich) {
  SystemHost system;
  EXPECT_TRUE(system.answers_unattended());
  struct Case {
    const char* button2;
    int unattended_answer, answer;
    const char* printed;
  };
  const Case cases[] = {
      {"Auto", 0, 0, "Choose placement mode: [Auto]\n"},
      {"Auto", 1, 1, "Choose placement mode: [Manual]\n"},
      {nullptr, 0, 1, "Choose placement mode: [Manual]\n"},  // a single button is the only answer
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(system.ask_yes_no("Choose placement mode:", "Manual", c.button2, false, c.unattended_answer), c.answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
  }
}

// Opening a file with the desktop's opener: a missing opener, one that fails at once, one that succeeds and one that
// keeps running (it runs the program it started) give 0, -1, 1 and 1.
TEST(SystemHost, OpeningAFileTellsAMissingOrFailingOpener) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("opener_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  struct Case {
    const char* script;  // null: no opener at all
    int result;
  };
  for (const Case& c : {Case{nullptr, 0}, Case{"exit 3", -1}, Case{"exit 0", 1}, Case{"sleep 3", 1}}) {
    const std::filesystem::path opener = dir / "xdg-open";
    std::filesystem::remove(opener);
    if (c.script) {
      std::ofstream(opener) << "#!/bin/sh\n" << c.script << "\n";
      std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    ::setenv("PATH", (dir.string() + ":/bin:/usr/bin").c_str(), 1);
    if (!c.script) ::setenv("PATH", dir.string().c_str(), 1);
    SystemHost system;
    EXPECT_EQ(system.open_with_program("README.md"), c.result) << (c.script ? c.script : "none");
    ::setenv("PATH", saved.c_str(), 1);
  }
  std::filesystem::remove_all(dir);
}

namespace {
// Openers started by this process that ended and were never waited for.
int defunct_openers() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold blanks, so read after its closing parenthesis.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    if (line.find("(xdg-open)") != std::string::npos &&
        std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == ::getpid() &&
        state == 'Z')
      ++count;
  }
  return count;
}
}  // namespace

// An opener that outlives the short wait is waited for all the same once it ends: no defunct process stays behind.
TEST(SystemHost, AnOpenerThatRunsOnIsReapedWhenItEnds) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("opener_reap_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path opener = dir / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nsleep 2\nexit 0\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.string() + ":/bin:/usr/bin").c_str(), 1);
  SystemHost system;
  EXPECT_EQ(system.open_with_program("README.md"), 1);
  ::setenv("PATH", saved.c_str(), 1);
  // The opener ends about a second after the call returned; give it a few.
  for (int i = 0; i < 50 && defunct_openers() == 0; ++i) ::usleep(100000);
  EXPECT_EQ(defunct_openers(), 0);
  std::filesystem::remove_all(dir);
}
