// The handlers of SIGINT and SIGTERM: the first signal is recorded for the engine's abort polls (and wakes an event
// loop through a pipe), a second one ends the program at once. A handler only records the signal and writes one byte,
// or restores the default action and sends the signal again.
#include "engine/host/interrupt_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>

namespace {

struct InterruptSignal {
  int number;
  const char* name;
};
constexpr InterruptSignal kInterruptSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
constexpr size_t kSignalCount = std::size(kInterruptSignals);

struct sigaction previous_actions[kSignalCount];
bool installed = false;
// A pipe whose reading end wakes an event loop when the first signal comes: [0] read, [1] write.
int wake_pipe[2] = {-1, -1};

void on_interrupt(int number) {
  if (interrupt_received == 0) {
    interrupt_received = number;
    if (wake_pipe[1] >= 0) {
      const int saved_errno = errno;
      const char byte = 1;
      (void)!write(wake_pipe[1], &byte, 1);
      errno = saved_errno;
    }
    return;
  }
  // A second signal: the program ends by it now, as it would have without this handler. The signal is blocked
  // while its handler runs, so it is taken as soon as the handler returns.
  signal(number, SIG_DFL);
  raise(number);
}

}  // namespace

volatile std::sig_atomic_t interrupt_received = 0;

void install_interrupt_signals() {
  interrupt_received = 0;
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  drain_interrupt_wake();
  for (size_t i = 0; i < kSignalCount; ++i) {
    struct sigaction before{};
    sigaction(kInterruptSignals[i].number, nullptr, &before);
    if (!installed) previous_actions[i] = before;
    // A signal ignored by whoever started the program (a job started in the background, nohup) stays ignored.
    if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = on_interrupt;
    // A system call under way goes on: a write or a wait cut short by the signal would be taken for a failure.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const InterruptSignal& s : kInterruptSignals) sigaddset(&action.sa_mask, s.number);
    sigaction(kInterruptSignals[i].number, &action, nullptr);
  }
  installed = true;
}

void remove_interrupt_signals() {
  if (installed) {
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kInterruptSignals[i].number, &previous_actions[i], nullptr);
  }
  installed = false;
  interrupt_received = 0;
  drain_interrupt_wake();
}

int interrupt_wake_descriptor() { return wake_pipe[0]; }

void drain_interrupt_wake() {
  char bytes[16];
  while (wake_pipe[0] >= 0 && read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

const char* interrupt_signal_name() {
  for (const InterruptSignal& s : kInterruptSignals) {
    if (s.number == interrupt_received) return s.name;
  }
  return "";
}

void end_by_interrupt_signal() {
  const int number = interrupt_received;
  if (number == 0) return;
  std::fflush(stdout);
  std::fflush(stderr);
  signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
  // The signal is ignored by whoever started the program in a way this process cannot undo: the status says it all
  // the same.
  _exit(128 + number);
}
