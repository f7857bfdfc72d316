// The handlers of SIGINT, SIGTERM and SIGHUP: the first signal is recorded for the engine's abort polls (and wakes an
// event loop and any other wait through two pipes), a second one removes the files registered for it and ends the
// program at once. A handler only records the signal and writes two bytes, or removes files, restores the default
// action and sends the signal again. SIGPIPE gets a handler that does nothing, so that a write into a pipe without a
// reader fails.
#include "engine/host/interrupt_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

struct InterruptSignal {
  int number;
  const char* name;
};
constexpr InterruptSignal kInterruptSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
constexpr size_t kSignalCount = std::size(kInterruptSignals);

struct sigaction previous_actions[kSignalCount];
struct sigaction previous_broken_pipe_action;
bool installed = false;
// A pipe whose reading end wakes an event loop when the first signal comes (the loop drains it): [0] read, [1] write.
int wake_pipe[2] = {-1, -1};
// A pipe whose reading end is readable from the first signal on; nothing but a new installation drains it.
int stop_pipe[2] = {-1, -1};
// The process that made the pipes. A process forked from it inherits them, and a signal it received would wake the
// waits of the process it came from (and its installation drain that process's pipes): it makes its own.
pid_t pipes_owner = 0;

// The files a sudden end removes: registrations for anyone, and one more kept in reserve for the steps that must
// register a file and may not fail to (reserve_sudden_end), which take it in turn. A registration is taken (being
// filled, or reserved and not yet filled) while its state is kTaken, and seen by the handler only once it is
// kRegistered.
constexpr int32_t kSharedSlots = 8;
constexpr int32_t kReserveSlot = kSharedSlots;
constexpr int32_t kRemovalSlots = kSharedSlots + 1;
constexpr int kFree = 0, kTaken = 1, kRegistered = 2;
struct Removal {
  std::atomic<int> state{kFree};
  char path[kSuddenEndPathBytes];
  uint64_t device;
  uint64_t inode;
};
static_assert(kSuddenEndPathBytes >= PATH_MAX, "a registration holds every path the system takes");
Removal removals[kRemovalSlots];

// Takes a free registration of the ones for anyone; -1 when none is.
int32_t take_shared() {
  for (int32_t i = 0; i < kSharedSlots; ++i) {
    int expected = kFree;
    if (removals[i].state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire)) return i;
  }
  return -1;
}

// Fills a taken registration, which the handler then sees; false, leaving it as it was, for a path without room.
bool fill(int32_t registration, const char* path, uint64_t device, uint64_t inode) {
  Removal& r = removals[registration];
  const size_t length = path ? std::strlen(path) : sizeof r.path;
  if (length >= sizeof r.path) return false;
  std::memcpy(r.path, path, length + 1);
  r.device = device;
  r.inode = inode;
  r.state.store(kRegistered, std::memory_order_release);
  return true;
}

// The steps held from a sudden end under way (SuddenEndHold: the making of a file, a copy in place), and the second
// signal that came while one was (0 until one did). The handler sets the signal before it counts the makings, a making counts itself before it looks
// at the signal: either the handler sees the making and leaves the end to it, or the making sees the signal.
std::atomic<int32_t> makings_under_way{0};
std::atomic<int> sudden_end_signal{0};

void remove_registered_files() {
  for (Removal& r : removals) {
    if (r.state.load(std::memory_order_acquire) != kRegistered) continue;
    struct stat st {};
    if (lstat(r.path, &st) == 0 && static_cast<uint64_t>(st.st_dev) == r.device &&
        static_cast<uint64_t>(st.st_ino) == r.inode) {
      unlink(r.path);
    }
  }
}

// Removes the registered files and ends the program by the signal, as it would have ended without the handler: the
// signal, blocked while its handler runs and while a file is made, is taken as soon as it is unblocked here.
void end_suddenly(int number) {
  remove_registered_files();
  signal(number, SIG_DFL);
  raise(number);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

// A making of a file for a sudden end is over (or never begins); the last one ends the program when a second signal
// came meanwhile.
void end_making() {
  if (makings_under_way.fetch_sub(1) != 1) return;
  const int number = sudden_end_signal.load();
  if (number == 0) return;
  end_suddenly(number);
  _exit(128 + number);
}

void wake(int descriptor) {
  if (descriptor < 0) return;
  const char byte = 1;
  (void)!write(descriptor, &byte, 1);
}

void drain(int descriptor) {
  char bytes[16];
  while (descriptor >= 0 && read(descriptor, bytes, sizeof bytes) > 0) {
  }
}

void on_interrupt(int number) {
  // Two signals that come at once may each be taken on a thread of its own: one of them is the first, which the one
  // exchange decides, and the other the second. Read and then written, both could be taken for the first, and the
  // second would not end the program.
  int first = 0;
  if (__atomic_compare_exchange_n(&interrupt_received, &first, number, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
    const int saved_errno = errno;
    wake(wake_pipe[1]);
    wake(stop_pipe[1]);
    errno = saved_errno;
    return;
  }
  // A closing terminal tells its hang-up twice: the terminal to the job in its foreground, and the shell to each of
  // its jobs. The second is the same hang-up, not a second signal: the stop it asked for goes on.
  if (number == SIGHUP && first == SIGHUP) return;
  // A second signal: the program ends by it now, as it would have without this handler, leaving no file that was
  // registered for this. A file being made on another thread, which holds the signals off, is not registered yet:
  // that thread ends the program as soon as it is (the making is a single exclusive create).
  sudden_end_signal.store(number);
  if (makings_under_way.load() != 0) return;
  end_suddenly(number);
}

// A write into a pipe whose reader has gone fails with EPIPE, which the writer reports; the program goes on.
void on_broken_pipe(int) {}

}  // namespace

volatile std::sig_atomic_t interrupt_received = 0;

void install_interrupt_signals() {
  interrupt_received = 0;
  if (pipes_owner != getpid()) {
    for (int* end : {&wake_pipe[0], &wake_pipe[1], &stop_pipe[0], &stop_pipe[1]}) {
      if (*end >= 0) ::close(*end);
      *end = -1;
    }
    pipes_owner = getpid();
  }
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  if (stop_pipe[0] < 0 && pipe2(stop_pipe, O_NONBLOCK | O_CLOEXEC) != 0) stop_pipe[0] = stop_pipe[1] = -1;
  drain_interrupt_wake();
  drain(stop_pipe[0]);
  {
    struct sigaction before{};
    sigaction(SIGPIPE, nullptr, &before);
    if (!installed) previous_broken_pipe_action = before;
    // Ignored by whoever started the program, it stays ignored: a write then fails all the same. A handler, unlike
    // an ignored signal, is not handed down to the programs a script starts.
    if ((before.sa_flags & SA_SIGINFO) || before.sa_handler != SIG_IGN) {
      struct sigaction action{};
      action.sa_handler = on_broken_pipe;
      action.sa_flags = SA_RESTART;
      sigemptyset(&action.sa_mask);
      sigaction(SIGPIPE, &action, nullptr);
    }
  }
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
    sigaction(SIGPIPE, &previous_broken_pipe_action, nullptr);
  }
  installed = false;
  interrupt_received = 0;
  drain_interrupt_wake();
  drain(stop_pipe[0]);
}

int interrupt_wake_descriptor() { return wake_pipe[0]; }

void drain_interrupt_wake() { drain(wake_pipe[0]); }

int interrupt_stop_descriptor() { return stop_pipe[0]; }

int32_t remove_on_sudden_end(const char* path, uint64_t device, uint64_t inode) {
  if (!path || std::strlen(path) >= sizeof removals[0].path) return -1;
  const int32_t i = take_shared();
  if (i >= 0) fill(i, path, device, inode);
  return i;
}

int32_t reserve_sudden_end() {
  const int32_t shared = take_shared();
  if (shared >= 0) return shared;
  // Every other one is taken: the one in reserve, as soon as the step that holds it gives it back. That step needs
  // nothing from this one, which waits outside its own hold, so the wait always ends.
  std::atomic<int>& reserve = removals[kReserveSlot].state;
  for (int held = kFree; !reserve.compare_exchange_strong(held, kTaken, std::memory_order_acquire); held = kFree) {
    reserve.wait(held, std::memory_order_relaxed);
  }
  return kReserveSlot;
}

bool register_for_sudden_end(int32_t reserved, const char* path, uint64_t device, uint64_t inode) {
  if (reserved < 0 || reserved >= kRemovalSlots) return false;
  return fill(reserved, path, device, inode);
}

SuddenEndHold::SuddenEndHold() {
  sigset_t interrupting;
  sigemptyset(&interrupting);
  for (const InterruptSignal& s : kInterruptSignals) sigaddset(&interrupting, s.number);
  held_ = pthread_sigmask(SIG_BLOCK, &interrupting, &before_) == 0;
  makings_under_way.fetch_add(1);
  if (sudden_end_signal.load() == 0) return;
  // A second signal is ending the program: nothing more is made or changed. The last step under way ends it.
  end_making();
  for (;;) pause();
}

SuddenEndHold::~SuddenEndHold() {
  const int error_number = errno;
  end_making();
  if (held_) pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  errno = error_number;
}

void keep_on_sudden_end(int32_t registration) {
  if (registration < 0 || registration >= kRemovalSlots) return;
  removals[registration].state.store(kFree, std::memory_order_release);
  if (registration == kReserveSlot) removals[registration].state.notify_all();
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
