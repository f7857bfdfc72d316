// Saying why the program ends abnormally: a fatal signal, an uncaught exception, or whatever a front end reports
// (a toolkit's assertion or fatal message), each printed on the standard error stream with what the engine was
// running (running_work.h), before the program ends.
//
//   dalvenor: ends abnormally: signal SIGSEGV (invalid memory access)
//   dalvenor: ends abnormally: uncaught exception: std::runtime_error: "the text"
//   dalvenor: running: command 1160 (x 0, y 0) from panel "Light"; script "/a/b.scr" line 12: Render
#pragma once

#include <cstddef>

// Installs the handlers of the fatal signals (abort, invalid memory access, arithmetic fault, illegal
// instruction, trap, bad system call) and of std::terminate. A signal's handler prints the report, then the
// signal ends the program as it would have without it (the same exit status); a handler installed before (a
// sanitizer's) still gets the signal after the report. Call once, early in main.
void install_crash_reports();

// The size of a thread's stack for the handlers, whole pages: room to report an overflow of the thread's own stack.
constexpr size_t kSignalStackBytes = size_t{64} << 10;
// Makes the kSignalStackBytes at stack the calling thread's stack for the handlers, unless the thread has one already
// (a sanitizer's runtime gives each thread its own); the block must stay while the thread lives. A thread without one
// that overflows its stack ends the program with no report: install_crash_reports gives one to its own thread only,
// and each thread the program starts itself takes one of its own.
void use_signal_stack(void* stack);

// Prints "dalvenor: <headline>" and the line naming what runs. The record an exception left is named when
// after_exception is set and an exception was thrown since the last command or script line started.
void report_running_work(const char* headline, bool after_exception);

// Prints the exception being handled (or the one std::terminate was called for): its type and text, with what
// was running where it was thrown, after "dalvenor: <what>". From a catch block or a terminate handler.
void report_current_exception(const char* what);

// Before a report of an end: the handler of the signal that then ends the program (abort) adds nothing, and a fault
// on another thread meanwhile waits until report_running_work has written the report. True when the calling thread
// writes the report; false when another thread writes one, after waiting until it is whole (a few seconds at most):
// the caller then writes nothing and lets the program end.
bool mark_end_reported();
