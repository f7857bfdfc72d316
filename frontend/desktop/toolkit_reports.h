// The toolkit's own faults said on the standard error stream with what the engine was running: its assertions,
// GLib's fatal messages, and exceptions that leave an event handler (which end the program).
#pragma once

#include <cstdlib>

#include "engine/host/crash_report.h"

// Installs the toolkit's assertion handler, which prints the assertion ("file(line): assert "cond" failed in
// function(): message") and what runs, and lets the program go on as the toolkit's check does; and GLib's
// default message handler, which prints every message as before and adds, for a fatal one, the report of the end
// that follows.
void install_toolkit_reports();

// A toolkit application (Base: wxApp, or wxAppConsole) that ends with a report when an exception leaves an event
// handler, instead of unwinding the toolkit's event loops first.
template <class Base>
class ReportingApp : public Base {
 public:
  bool OnExceptionInMainLoop() override {
    report_current_exception("ends abnormally: exception in an event handler:");
    std::abort();
  }
  void OnUnhandledException() override {
    report_current_exception("ends abnormally: unhandled exception:");
    std::abort();
  }
};
