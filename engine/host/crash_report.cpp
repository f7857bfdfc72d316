// The reports of an abnormal end: fatal signal handlers and the terminate handler, printing what happened and what
// the engine was running. A signal handler only writes text that is already there, with write(2).
#include "engine/host/crash_report.h"

#include <cxxabi.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <typeinfo>

#include "engine/host/running_work.h"

namespace {

constexpr char kPrefix[] = "dalvenor: ";

struct FatalSignal {
  int number;
  const char* name;
  const char* meaning;
};
constexpr FatalSignal kFatalSignals[] = {
    {SIGABRT, "SIGABRT", "abort"},           {SIGSEGV, "SIGSEGV", "invalid memory access"},
    {SIGBUS, "SIGBUS", "bus error"},         {SIGFPE, "SIGFPE", "arithmetic fault"},
    {SIGILL, "SIGILL", "illegal instruction"}, {SIGTRAP, "SIGTRAP", "trap"},
    {SIGSYS, "SIGSYS", "bad system call"},
};
constexpr size_t kSignalCount = std::size(kFatalSignals);

// The handlers the signals had before ours: the report passes the signal on to them.
struct sigaction previous_actions[kSignalCount];
// The thread that writes the report of the end (0 before one starts), and whether it has written all of it. Only
// one end is reported: the abort that follows a report adds nothing, and another thread whose fault comes meanwhile
// waits for the whole report, as its fault, taken again by the default action, would end the program in the middle
// of it.
std::atomic<pid_t> end_reporter{0};
std::atomic<bool> end_report_written{false};
// How long another thread waits at most for the report, should its writer be stuck (a blocked standard error).
constexpr int kReportWaitMilliseconds = 5000;

// The stack of the handlers on the thread that installs them, so that its stack overflow is reported too.
alignas(16) char handler_stack[kSignalStackBytes];

// The calling thread's id, safe in a signal handler.
pid_t this_thread_id() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Makes thread self the one that reports the end, unless one already does: whether it now is; reporter is set to
// the thread that already does otherwise.
bool claim_end_report(pid_t self, pid_t* reporter) {
  *reporter = 0;
  return end_reporter.compare_exchange_strong(*reporter, self);
}

// Waits until the report of the end that another thread writes is whole, or for kReportWaitMilliseconds at most.
void wait_for_end_report() {
  const timespec pause{0, 1000000};
  for (int waited = 0; !end_report_written && waited < kReportWaitMilliseconds; ++waited) nanosleep(&pause, nullptr);
}

// Writes at most max characters of text, up to its end.
void write_text(const char* text, size_t max = static_cast<size_t>(-1)) {
  size_t n = 0;
  while (n < max && text[n]) ++n;
  while (n > 0) {
    const ssize_t written = write(STDERR_FILENO, text, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    n -= static_cast<size_t>(written);
  }
}

// "dalvenor: running: <command>; <script>", or that neither runs.
void write_running(const RunningWork& work, bool at_exception) {
  write_text(kPrefix);
  write_text(at_exception ? "running where the exception was thrown: " : "running: ");
  const bool command = work.command[0] != 0;
  const bool script = work.script[0] != 0;
  if (command) write_text(work.command, sizeof work.command);
  if (command && script) write_text("; ");
  if (script) write_text(work.script, sizeof work.script);
  if (!command && !script) write_text("no engine command and no script line");
  write_text("\n");
}

void on_fatal_signal(int number, siginfo_t* info, void*) {
  const int saved_errno = errno;
  size_t i = 0;
  while (i < kSignalCount && kFatalSignals[i].number != number) ++i;
  if (i == kSignalCount) return;
  const pid_t self = this_thread_id();
  pid_t reporter = 0;
  if (claim_end_report(self, &reporter)) {
    write_text(kPrefix);
    write_text("ends abnormally: signal ");
    write_text(kFatalSignals[i].name);
    write_text(" (");
    write_text(kFatalSignals[i].meaning);
    write_text(")\n");
    write_running(running_work, false);
    end_report_written = true;
  } else if (reporter != self) {
    wait_for_end_report();
  }
  // The signal now ends the program as it would have without this handler: through the handler before it (a
  // sanitizer's, which writes its own report) or by the default action, with the usual exit status.
  struct sigaction next = previous_actions[i];
  if (!(next.sa_flags & SA_SIGINFO) && next.sa_handler == SIG_IGN) next.sa_handler = SIG_DFL;
  sigaction(number, &next, nullptr);
  errno = saved_errno;
  // A fault of an instruction happens again when the handler returns, and reaches that handler with its own
  // details; a signal that was sent (abort, raise, kill) or a trap instruction, which does not run again, is sent
  // again, to be taken once this handler returns.
  const bool fault = info && info->si_code > 0 && number != SIGABRT && number != SIGTRAP && number != SIGSYS;
  if (!fault) raise(number);
}

[[noreturn]] void on_terminate() {
  if (std::current_exception()) {
    report_current_exception("ends abnormally: uncaught exception:");
  } else if (mark_end_reported()) {
    report_running_work("ends abnormally: std::terminate called with no exception", false);
  }
  std::abort();
}

}  // namespace

void use_signal_stack(void* stack) {
  stack_t current;
  if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  stack_t own{};
  own.ss_sp = stack;
  own.ss_size = kSignalStackBytes;
  sigaltstack(&own, nullptr);
}

void install_crash_reports() {
  use_signal_stack(handler_stack);
  for (size_t i = 0; i < kSignalCount; ++i) {
    struct sigaction action{};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(kFatalSignals[i].number, &action, &previous_actions[i]);
  }
  std::set_terminate(on_terminate);
}

void report_running_work(const char* headline, bool after_exception) {
  write_text(kPrefix);
  write_text(headline);
  write_text("\n");
  const bool at_exception = after_exception && running_work_at_exception_kept;
  write_running(at_exception ? running_work_at_exception : running_work, at_exception);
  if (end_reporter == this_thread_id()) end_report_written = true;
}

void report_current_exception(const char* what) {
  if (!mark_end_reported()) return;
  char headline[1536];
  const std::exception_ptr exception = std::current_exception();
  if (!exception) {
    std::snprintf(headline, sizeof headline, "%s: none is being handled", what);
    report_running_work(headline, true);
    return;
  }
  // The type's readable name when it can be had, else its coded one.
  const std::type_info* type = abi::__cxa_current_exception_type();
  const char* coded = type ? type->name() : "of unknown type";
  int status = -1;
  char* readable = type ? abi::__cxa_demangle(coded, nullptr, nullptr, &status) : nullptr;
  const char* type_name = status == 0 && readable ? readable : coded;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    std::snprintf(headline, sizeof headline, "%s %s: \"%s\"", what, type_name, e.what());
  } catch (...) {
    std::snprintf(headline, sizeof headline, "%s %s", what, type_name);
  }
  std::free(readable);
  report_running_work(headline, true);
}

bool mark_end_reported() {
  const pid_t self = this_thread_id();
  pid_t reporter = 0;
  if (claim_end_report(self, &reporter) || reporter == self) return true;
  wait_for_end_report();
  return false;
}
