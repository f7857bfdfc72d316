// The toolkit's assertion handler and GLib's message handler, reporting through the engine's crash reports.
#include "frontend/desktop/toolkit_reports.h"

#include <cstdio>

#include <wx/debug.h>
#include <wx/string.h>

#include "engine/host/program_modules.h"

namespace {

// GLib's message levels and handler, as its library defines them (the program does not build against GLib's
// headers; the toolkit has loaded the library).
constexpr unsigned kGlibFlagFatal = 1u << 1;
constexpr unsigned kGlibLevelError = 1u << 2;
using GlibLogHandler = void (*)(const char* domain, unsigned level, const char* message, void* data);
using GlibSetDefaultHandler = GlibLogHandler (*)(GlibLogHandler handler, void* data);
constexpr char kGlibLibrary[] = "libglib-2.0.so.0";

GlibLogHandler glib_handler_before = nullptr;

void on_glib_message(const char* domain, unsigned level, const char* message, void* data) {
  // GLib's own handler ends the program on an error itself: the report comes first.
  if (level & (kGlibFlagFatal | kGlibLevelError)) {
    char headline[1536];
    std::snprintf(headline, sizeof headline, "ends abnormally: fatal GLib message (%s): %s",
                  domain && *domain ? domain : "no domain", message ? message : "");
    // GLib ends the program next; an end already reported on another thread is the report.
    if (mark_end_reported()) report_running_work(headline, false);
  }
  if (glib_handler_before) glib_handler_before(domain, level, message, data);
}

void on_toolkit_assertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                          const wxString& message) {
  static bool reporting = false;  // an assertion while one is reported is not reported again
  if (reporting) return;
  reporting = true;
  char headline[2048];
  std::snprintf(headline, sizeof headline, "toolkit assertion: %s(%d): assert \"%s\" failed in %s(): %s",
                static_cast<const char*>(file.utf8_str()), line, static_cast<const char*>(condition.utf8_str()),
                static_cast<const char*>(function.utf8_str()), static_cast<const char*>(message.utf8_str()));
  report_running_work(headline, false);
  reporting = false;
}

}  // namespace

void install_toolkit_reports() {
  wxSetAssertHandler(on_toolkit_assertion);
  const auto set_default_handler =
      reinterpret_cast<GlibSetDefaultHandler>(loaded_library_symbol(kGlibLibrary, "g_log_set_default_handler"));
  if (!set_default_handler) return;
  glib_handler_before = set_default_handler(on_glib_message, nullptr);
  if (!glib_handler_before) {
    glib_handler_before =
        reinterpret_cast<GlibLogHandler>(loaded_library_symbol(kGlibLibrary, "g_log_default_handler"));
  }
}
