// SIGINT and SIGTERM: the first is only recorded, a second ends the process at once, the end after a clean stop is a
// death by the signal received; a signal ignored from the start stays ignored, and the fatal signals' reports stay.
#include "engine/host/interrupt_signals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/host/crash_report.h"
#include "tests/support/default_signal_actions.h"
#include "tests/support/child_process.h"

namespace {

// Runs body in a child process whose SIGINT and SIGTERM have their default actions, as a program started from a
// terminal has; its exit status (0 when body returns) and its standard error.
ChildEnd run_in_child(const std::function<void()>& body) {
  return run_child_process("interrupt_signals", [&body] {
    const DefaultSignalActions foreground;
    body();
  });
}

bool exited_with(const ChildEnd& end, int code) { return WIFEXITED(end.status) && WEXITSTATUS(end.status) == code; }

}  // namespace

// The first signal of either kind is recorded with its name and wakes a loop that waits on the wake descriptor, and
// the process goes on; the handlers are given back.
TEST(InterruptSignals, TheFirstSignalIsRecordedAndTheProcessGoesOn) {
  for (const int number : {SIGINT, SIGTERM}) {
    const ChildEnd end = run_in_child([number] {
      install_interrupt_signals();
      if (interrupt_signal() != 0 || std::string(interrupt_signal_name()) != "") _exit(1);
      end_by_interrupt_signal();  // no signal yet: returns
      if (interrupt_wake_descriptor() < 0) _exit(6);
      char byte = 0;
      if (read(interrupt_wake_descriptor(), &byte, 1) != -1) _exit(7);  // nothing to wake on yet
      raise(number);
      if (interrupt_signal() != number) _exit(2);
      if (read(interrupt_wake_descriptor(), &byte, 1) != 1) _exit(8);  // an event loop that waits wakes
      drain_interrupt_wake();
      const std::string name = interrupt_signal_name();
      if (name != (number == SIGINT ? "SIGINT" : "SIGTERM")) _exit(3);
      remove_interrupt_signals();
      if (interrupt_signal() != 0) _exit(4);
      raise(number);  // the default action again
      _exit(5);
    });
    EXPECT_TRUE(ended_by(end, number)) << number << " " << end.status;
  }
}

// After the clean stop the process ends by the signal it received, so that a shell sees status 128 + its number.
TEST(InterruptSignals, TheEndIsADeathByTheSignalReceived) {
  for (const int number : {SIGINT, SIGTERM}) {
    const ChildEnd end = run_in_child([number] {
      install_interrupt_signals();
      raise(number);
      std::fputs("stopped cleanly\n", stderr);
      end_by_interrupt_signal();
      _exit(1);
    });
    EXPECT_TRUE(ended_by(end, number)) << number << " " << end.status;
    EXPECT_EQ(end.err, "stopped cleanly\n");
  }
}

// A second signal, of either kind, ends the process at once, by that signal.
TEST(InterruptSignals, ASecondSignalEndsTheProcessAtOnce) {
  const struct {
    int first, second;
  } cases[] = {{SIGINT, SIGINT}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM}};
  for (const auto& c : cases) {
    const ChildEnd end = run_in_child([c] {
      install_interrupt_signals();
      raise(c.first);
      raise(c.second);
      std::fputs("went on\n", stderr);
      _exit(1);
    });
    EXPECT_TRUE(ended_by(end, c.second)) << c.first << " " << c.second << " " << end.status;
    EXPECT_EQ(end.err, "");
  }
}

// A signal that whoever started the process ignores (a job in the background, nohup) stays ignored.
TEST(InterruptSignals, ASignalIgnoredFromTheStartStaysIgnored) {
  const ChildEnd end = run_in_child([] {
    signal(SIGINT, SIG_IGN);
    install_interrupt_signals();
    raise(SIGINT);
    _exit(interrupt_signal() == 0 ? 0 : 1);
  });
  EXPECT_TRUE(exited_with(end, 0)) << end.status;
}

// The reports of the fatal signals work as before beside these handlers.
TEST(InterruptSignals, TheFatalSignalsAreStillReported) {
  const ChildEnd end = run_in_child([] {
    install_crash_reports();
    install_interrupt_signals();
    raise(SIGINT);
    raise(SIGABRT);
  });
  EXPECT_NE(end.err.find("dalvenor: ends abnormally: signal SIGABRT (abort)\n"), std::string::npos) << end.err;
  EXPECT_TRUE(ended_by(end, SIGABRT)) << end.status;
}
