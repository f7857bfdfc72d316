// Writing ends of pipes and devices: opened write-only and non-blocking, written between waits in poll() that the
// interrupt's stop descriptor ends, with SIGPIPE held off around each write.
#include "engine/host/writing_end.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "engine/host/interrupt_signals.h"

namespace {

// How often a pipe without a reader is looked at again while the program waits for one.
constexpr int kReaderLookMs = 100;
// Without a stop descriptor, how often a wait looks at the signal flag.
constexpr int kFlagLookMs = 100;
// How often a pipe that holds what its reader has not taken yet is looked at again (the system tells no writer when
// its pipe is empty).
constexpr int kDrainLookMs = 10;

bool readers_waited_for = true;

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Milliseconds left before a finishing writer's time limit (0 once it has passed).
int64_t left_ms(int64_t finish_limit) { return std::max<int64_t>(0, finish_limit - now_ms()); }

// Whether the writer is finishing now: it was given a time limit, and the signal that makes it one has come.
bool is_patient(int64_t finish_limit) { return finish_limit != kEndNotFinishing && interrupt_signal() != 0; }

bool is_regular_or_folder(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

// Waits up to ms milliseconds, or until the first interrupting signal.
void wait_unless_stopped(int ms) {
  pollfd stop{interrupt_stop_descriptor(), POLLIN, 0};
  if (stop.fd >= 0) {
    (void)!poll(&stop, 1, ms);
  } else {
    (void)!poll(nullptr, 0, ms);
  }
}

// Holds SIGPIPE off in this thread while it writes, so that a reader that has gone makes the write fail with EPIPE
// whatever the signal's action; a SIGPIPE that the write raised is taken before the thread's mask is given back.
class BrokenPipeHeld {
 public:
  BrokenPipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    held_ = pthread_sigmask(SIG_BLOCK, &pipe_, &before_) == 0;
  }
  ~BrokenPipeHeld() {
    if (!held_) return;
    const int error_number = errno;  // the failed write's, for its reason
    if (raised_ && !sigismember(&before_, SIGPIPE)) {
      const timespec none{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    errno = error_number;
  }
  void raised() { raised_ = true; }

 private:
  sigset_t pipe_{};
  sigset_t before_{};
  bool held_ = false;
  bool raised_ = false;
};

// What a pipe's reader left unread in it is not counted as got: taken off written (when the end is no pipe, or the
// system cannot tell, nothing is). Gives back result, with errno as the write that ended left it.
int32_t less_unread(int descriptor, uint64_t* written, int32_t result) {
  const int error_number = errno;
  int unread = 0;
  if (written && ::ioctl(descriptor, FIONREAD, &unread) == 0 && unread > 0) {
    *written -= std::min(*written, static_cast<uint64_t>(unread));
  }
  errno = error_number;
  return result;
}

// Waits until the writing end takes more. kEndWritten when it may (or the write will tell what went wrong),
// kEndInterrupted when the first signal ended the wait, kEndStalled when a patient wait (one that is finishing) saw
// nothing taken for the patience, or its time limit passed.
int32_t wait_for_room(int descriptor, bool patient, int64_t finish_limit) {
  pollfd fds[2] = {{descriptor, POLLOUT, 0}, {interrupt_stop_descriptor(), POLLIN, 0}};
  const bool watch_stop = !patient && fds[1].fd >= 0;
  for (;;) {
    if (!patient && interrupt_signal() != 0) return kEndInterrupted;
    int timeout = watch_stop ? -1 : kFlagLookMs;
    if (patient) {
      const int64_t left = left_ms(finish_limit);
      if (left == 0) return kEndStalled;
      timeout = static_cast<int>(std::min<int64_t>(kEndFinishPatienceMs, left));
    }
    const int r = poll(fds, watch_stop ? 2 : 1, timeout);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return kEndFailed;
    if (r == 0) {
      if (patient) return kEndStalled;
      continue;
    }
    if (watch_stop && (fds[1].revents & POLLIN)) return kEndInterrupted;
    if (fds[0].revents & POLLNVAL) return kEndFailed;
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) return kEndWritten;
  }
}

}  // namespace

void writing_end_wait_for_readers(bool wait) { readers_waited_for = wait; }
bool writing_end_waits_for_readers() { return readers_waited_for; }

// The clock counts whole milliseconds: one more makes the limit kEndFinishMostMs away at least.
int64_t writing_end_finish_limit() { return now_ms() + kEndFinishMostMs + 1; }

int writing_end_open(const char* path, int32_t* result) {
  *result = kEndFailed;
  if (!path) return -1;
  for (;;) {
    struct stat st {};
    if (::stat(path, &st) != 0 || is_regular_or_folder(st.st_mode)) return -1;
    const int descriptor = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0) {
      // Something may have taken the name in between: only a pipe or a device is written here.
      struct stat opened {};
      if (::fstat(descriptor, &opened) != 0 || is_regular_or_folder(opened.st_mode)) {
        ::close(descriptor);
        return -1;
      }
      *result = kEndWritten;
      return descriptor;
    }
    if (errno == EINTR) continue;
    // A named pipe that no reader has opened yet: looked at again until one does, or the first signal comes.
    if (errno != ENXIO || !S_ISFIFO(st.st_mode) || !readers_waited_for) return -1;
    if (interrupt_signal() != 0) {
      *result = kEndInterrupted;
      return -1;
    }
    wait_unless_stopped(kReaderLookMs);
  }
}

int32_t writing_end_write(int descriptor, const void* data, size_t n, int64_t finish_limit, uint64_t* written) {
  if (descriptor < 0) return kEndFailed;
  BrokenPipeHeld held;
  const auto* p = static_cast<const unsigned char*>(data);
  while (n > 0) {
    // Finishing counts only once the signal has come; until then a wait ends at the signal as any other does.
    const bool patient = is_patient(finish_limit);
    if (!patient && interrupt_signal() != 0) return less_unread(descriptor, written, kEndInterrupted);
    if (patient && left_ms(finish_limit) == 0) return less_unread(descriptor, written, kEndStalled);
    const ssize_t w = ::write(descriptor, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<size_t>(w);
      if (written) *written += static_cast<uint64_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EPIPE) {
      held.raised();
      return less_unread(descriptor, written, kEndReaderGone);
    }
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int32_t r = wait_for_room(descriptor, patient, finish_limit);
      if (r != kEndWritten) return less_unread(descriptor, written, r);
      continue;
    }
    return less_unread(descriptor, written, kEndFailed);
  }
  return kEndWritten;
}

int32_t writing_end_drain(int descriptor, int64_t finish_limit, uint64_t* written) {
  struct stat st {};
  if (descriptor < 0 || ::fstat(descriptor, &st) != 0 || !S_ISFIFO(st.st_mode)) return kEndWritten;
  int last_unread = -1;
  uint64_t waited_ms = 0;
  for (;;) {
    int unread = 0;
    if (::ioctl(descriptor, FIONREAD, &unread) != 0) return kEndWritten;  // cannot tell: the writes went
    if (unread <= 0) return kEndWritten;
    if (writing_end_reader_gone(descriptor)) return less_unread(descriptor, written, kEndReaderGone);
    const bool patient = is_patient(finish_limit);
    if (!patient && interrupt_signal() != 0) return less_unread(descriptor, written, kEndInterrupted);
    if (patient) {
      // A reader that takes nothing at all for the whole patience is given up, and any reader at the time limit.
      waited_ms = unread == last_unread ? waited_ms + kDrainLookMs : 0;
      if (waited_ms >= static_cast<uint64_t>(kEndFinishPatienceMs) || left_ms(finish_limit) == 0) {
        return less_unread(descriptor, written, kEndStalled);
      }
      (void)!::poll(nullptr, 0, kDrainLookMs);
    } else {
      wait_unless_stopped(kDrainLookMs);
    }
    last_unread = unread;
  }
}

bool writing_end_reader_gone(int descriptor) {
  struct stat st {};
  if (descriptor < 0 || ::fstat(descriptor, &st) != 0 || !S_ISFIFO(st.st_mode)) return false;
  pollfd end{descriptor, POLLOUT, 0};
  return ::poll(&end, 1, 0) > 0 && (end.revents & POLLERR);
}

void writing_end_close(int descriptor) {
  if (descriptor >= 0) ::close(descriptor);
}
