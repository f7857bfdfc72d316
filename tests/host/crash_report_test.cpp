// The reports of an abnormal end, each made in a child process while a command and a script line run: fatal signals
// (sent and real faults), uncaught exceptions, and that the end keeps its exit status and a sanitizer's report.
#include "engine/host/crash_report.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/running_work.h"
#include "tests/support/child_process.h"
#include "tests/support/pooled_thread_probe.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr char kRunning[] =
    "command 1160 (x 3, y 4) from panel \"Light\"; script \"/home/me/a.scr\" line 7: Render\n";

// Runs body in a child process with the crash reports installed and a command and a script line running.
ChildEnd run_in_child(const std::function<void()>& body) {
  return run_child_process("crash_report", [&body] {
    install_crash_reports();
    RunningCommand command(1160, 3, 4, "Light");
    RunningScript script("/home/me/a.scr");
    script.line(7, "Render");
    body();
  });
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A signal sent to the program is named with what runs, and then ends it as it would have without the report;
// where the address sanitizer takes the signal (invalid memory access, bus error, arithmetic fault) its report
// still follows.
TEST(CrashReport, AFatalSignalIsNamedWithWhatRunsAndEndsTheProgramAsBefore) {
  struct Case {
    int number;
    const char* line;
    bool sanitizer_takes_it;
  };
  const Case cases[] = {
      {SIGABRT, "signal SIGABRT (abort)", false},
      {SIGILL, "signal SIGILL (illegal instruction)", false},
      {SIGTRAP, "signal SIGTRAP (trap)", false},
      {SIGSYS, "signal SIGSYS (bad system call)", false},
      {SIGSEGV, "signal SIGSEGV (invalid memory access)", true},
      {SIGBUS, "signal SIGBUS (bus error)", true},
      {SIGFPE, "signal SIGFPE (arithmetic fault)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ChildEnd end = run_in_child([&] { raise(c.number); });
    EXPECT_NE(end.err.find(std::string("dalvenor: ends abnormally: ") + c.line + "\ndalvenor: running: " + kRunning),
              std::string::npos)
        << end.err;
    EXPECT_EQ(count(end.err, "dalvenor: ends abnormally"), 1u) << end.err;
    if (kAddressSanitizer && c.sanitizer_takes_it) {
      EXPECT_NE(end.err.find("ERROR: AddressSanitizer"), std::string::npos) << end.err;
      EXPECT_FALSE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0);
    } else {
      EXPECT_TRUE(ended_by(end, c.number)) << end.status;
    }
  }
}

// A real fault of an instruction reaches the handler before (the sanitizer's) or the default action with its own
// details: the address it touched.
TEST(CrashReport, AnInvalidMemoryAccessIsNamedAndPassedOnWithItsAddress) {
  const ChildEnd end = run_in_child([] {
    volatile uintptr_t unmapped = 24;  // read at run time: the store is made as written
    *reinterpret_cast<volatile int*>(unmapped) = 1;
  });
  EXPECT_NE(end.err.find(std::string("dalvenor: ends abnormally: signal SIGSEGV (invalid memory access)\n"
                                     "dalvenor: running: ") +
                         kRunning),
            std::string::npos)
      << end.err;
  if (kAddressSanitizer) {
    EXPECT_NE(end.err.find("SEGV on unknown address 0x000000000018"), std::string::npos) << end.err;
  } else {
    EXPECT_TRUE(ended_by(end, SIGSEGV)) << end.status;
  }
}

// Threads that end the program at the same moment make one whole report: a fault, or an exception that leaves its
// thread, on each of them, or both kinds at once. The others wait for the report to be written before their own end
// goes on (a fault reaching the sanitizer, which then writes its own report, or the default action).
TEST(CrashReport, EndsOnManyThreadsAtOnceMakeOneWholeReport) {
  constexpr int kThreads = 8;
  const struct {
    const char* what;
    int faulting;  // the first threads fault, the others throw
  } cases[] = {{"faults", kThreads}, {"exceptions", 0}, {"both", kThreads / 2}};
  // The sanitizer takes half a second to report each end.
  const int rounds = kAddressSanitizer ? 4 : 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int round = 0; round < rounds; ++round) {
      const ChildEnd end = run_in_child([&c] {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
          threads.emplace_back([&ready, fault = i < c.faulting] {
            ++ready;
            while (ready.load() < kThreads) {
            }
            if (!fault) throw std::runtime_error("the text");
            volatile uintptr_t unmapped = 24;
            *reinterpret_cast<volatile int*>(unmapped) = 1;
          });
        }
        for (std::thread& thread : threads) thread.join();
      });
      // One headline, and the line of what runs right after it.
      EXPECT_EQ(count(end.err, "dalvenor: "), 2u) << "round " << round << ":\n" << end.err;
      const size_t headline = end.err.find("dalvenor: ends abnormally: ");
      ASSERT_NE(headline, std::string::npos) << "round " << round << ":\n" << end.err;
      const size_t next = end.err.find('\n', headline);
      ASSERT_NE(next, std::string::npos) << end.err;
      const std::string running = "dalvenor: running";
      EXPECT_EQ(end.err.compare(next + 1, running.size(), running), 0) << "round " << round << ":\n" << end.err;
      if (c.faulting == kThreads) {
        const std::string report =
            std::string("dalvenor: ends abnormally: signal SIGSEGV (invalid memory access)\ndalvenor: running: ") +
            kRunning;
        EXPECT_EQ(end.err.compare(headline, report.size(), report), 0) << end.err;
      }
      if (!kAddressSanitizer) {
        EXPECT_TRUE(ended_by(end, SIGSEGV) || ended_by(end, SIGABRT)) << end.status;
      }
    }
  }
}

// An exception that no handler takes: one that leaves the function of a thread.
void uncaught(void (*f)()) { std::thread(f).join(); }

// An uncaught exception is named by type and text with what runs, once, and ends the program by abort.
TEST(CrashReport, AnUncaughtExceptionIsNamedWithWhatRuns) {
  struct Case {
    void (*body)();
    const char* headline;
  };
  const Case cases[] = {
      {[] { uncaught([] { throw std::runtime_error("the text"); }); },
       "dalvenor: ends abnormally: uncaught exception: std::runtime_error: \"the text\"\n"},
      {[] { uncaught([] { throw 42; }); }, "dalvenor: ends abnormally: uncaught exception: int\n"},
      {[] { std::terminate(); }, "dalvenor: ends abnormally: std::terminate called with no exception\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headline);
    const ChildEnd end = run_in_child(c.body);
    EXPECT_NE(end.err.find(std::string(c.headline) + "dalvenor: running: " + kRunning), std::string::npos) << end.err;
    EXPECT_EQ(count(end.err, "dalvenor: "), 2u) << end.err;  // the abort that follows adds nothing
    EXPECT_TRUE(ended_by(end, SIGABRT)) << end.status;
  }
}

// An exception caught further up and thrown on from where nothing runs any more (as the toolkit does with one
// that leaves an event handler) names what ran where it was first thrown.
TEST(CrashReport, AnExceptionThrownOnNamesWhatRanWhereItWasThrown) {
  const ChildEnd end = run_in_child([] {
    std::exception_ptr caught;
    try {
      RunningCommand command(1419, 0, 0, "Topo");
      RunningScript script("/home/me/b.scr");
      script.line(4, "LoadLandscape big.d4s");
      throw std::length_error("too long");
    } catch (...) {
      caught = std::current_exception();
    }
    running_work = RunningWork{};  // the child's own command and script ended as well
    static std::exception_ptr kept;
    kept = caught;
    uncaught([] { std::rethrow_exception(kept); });
  });
  EXPECT_NE(end.err.find("dalvenor: ends abnormally: uncaught exception: std::length_error: \"too long\"\n"
                         "dalvenor: running where the exception was thrown: command 1419 (x 0, y 0) from panel "
                         "\"Topo\"; script \"/home/me/b.scr\" line 4: LoadLandscape big.d4s\n"),
            std::string::npos)
      << end.err;
  EXPECT_TRUE(ended_by(end, SIGABRT)) << end.status;
}

// Calls itself until the stack runs out.
[[gnu::noinline]] size_t overflow_stack(size_t depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == ~size_t{0}) return 0;
  return overflow_stack(depth + 1) + static_cast<size_t>(frame[0]);
}

// A stack overflow on a pooled thread is reported as one on the thread that installed the reports: the handler
// needs a stack of its own, and each pooled thread has one. Run in a process of its own, whose pool is its own.
TEST(CrashReport, AStackOverflowOnAPooledThreadIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto ended = [](int status) {
    // The address sanitizer's report follows, and it ends the program with a status of its own.
    if (kAddressSanitizer) return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV;
  };
  EXPECT_EXIT(
      {
        install_crash_reports();
        RunningCommand command(1160, 3, 4, "Light");
        RunningScript script("/home/me/a.scr");
        script.line(7, "Render");
        run_on_pooled_helpers([] { overflow_stack(0); });
      },
      ended,
      "dalvenor: ends abnormally: signal SIGSEGV \\(invalid memory access\\)\n"
      "dalvenor: running: command 1160 \\(x 3, y 4\\) from panel \"Light\"; script \"/home/me/a\\.scr\" line 7: "
      "Render\n");
}

// Nothing running is said as such.
TEST(CrashReport, NothingRunningIsSaid) {
  const ChildEnd end = run_in_child([] {
    running_work = RunningWork{};
    raise(SIGABRT);
  });
  EXPECT_NE(end.err.find("dalvenor: running: no engine command and no script line\n"), std::string::npos) << end.err;
  EXPECT_TRUE(ended_by(end, SIGABRT)) << end.status;
}

}  // namespace
