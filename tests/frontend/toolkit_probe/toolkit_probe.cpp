// A small program for the tests of the toolkit's reports: it installs the program's crash reports and the
// desktop's toolkit reports as the program does, runs a command and a script line, and makes the fault its
// argument names: "assertion" (the toolkit's), "glib" (a fatal GLib message) or "event" (an exception leaving an
// event handler of a toolkit application).
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include "engine/host/crash_report.h"
#include "engine/host/program_modules.h"
#include "engine/host/running_work.h"
#include "frontend/desktop/toolkit_reports.h"

namespace {

class ProbeApp : public ReportingApp<wxAppConsole> {
 public:
  bool OnInit() override {
    CallAfter([] {
      RunningCommand command(1201, 5, 6, "Sky");
      throw std::runtime_error("thrown by an event handler");
    });
    return true;
  }
};

int make_assertion(int argc) {
  wxInitializer toolkit;
  RunningCommand command(1160, 3, 4, "Light");
  RunningScript script("/home/me/a.scr");
  script.line(7, "Render");
  wxASSERT_MSG(argc < 0, "the probe's assertion");
  std::fputs("went on after the assertion\n", stderr);
  return 0;
}

int make_glib_error() {
  using GlibLog = void (*)(const char* domain, unsigned level, const char* format, ...);
  const auto glib_log = reinterpret_cast<GlibLog>(loaded_library_symbol("libglib-2.0.so.0", "g_log"));
  if (!glib_log) {
    std::fputs("GLib is not loaded\n", stderr);
    return 3;
  }
  RunningCommand command(1160, 3, 4, "Light");
  constexpr unsigned kGlibLevelError = 1u << 2;
  glib_log("Probe", kGlibLevelError, "%s", "the probe's fatal message");
  return 0;
}

int make_event_exception(int argc, char** argv) {
  wxApp::SetInstance(new ProbeApp);
  int toolkit_argc = argc > 1 ? 1 : argc;
  if (!wxEntryStart(toolkit_argc, argv)) return 3;
  int status = 3;
  wxAppConsole* app = wxAppConsole::GetInstance();
  if (app->CallOnInit()) status = app->OnRun();
  wxEntryCleanup();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  install_crash_reports();
  install_toolkit_reports();
  const char* fault = argc > 1 ? argv[1] : "";
  if (std::strcmp(fault, "assertion") == 0) return make_assertion(argc);
  if (std::strcmp(fault, "glib") == 0) return make_glib_error();
  if (std::strcmp(fault, "event") == 0) return make_event_exception(argc, argv);
  std::fputs("usage: dalvenor_toolkit_probe assertion|glib|event\n", stderr);
  return 2;
}
