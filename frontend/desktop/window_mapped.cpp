// The toolkit's report of a top-level window mapped on the screen, through GTK's "map-event" signal.
#include "frontend/desktop/window_mapped.h"

#include <wx/toplevel.h>

#include "engine/host/program_modules.h"

namespace {
// GObject's call to connect a signal, as its library defines it (the program does not build against its headers;
// the toolkit has loaded the library).
constexpr char kGobjectLibrary[] = "libgobject-2.0.so.0";
using SignalHandler = void (*)();
using DataNotify = void (*)(void* data, void* closure);
using SignalConnectData = unsigned long (*)(void* instance, const char* signal, SignalHandler handler, void* data,
                                            DataNotify destroy_data, int flags);
constexpr int kGlibFalse = 0;  // lets the toolkit's own handlers of the event run as well

// What a connection calls; freed with the connection (when the window's widget goes).
struct Mapped {
  void (*call)();
};

int on_map_event(void* /*widget*/, void* /*event*/, void* data) {
  static_cast<Mapped*>(data)->call();
  return kGlibFalse;
}

void free_mapped(void* data, void* /*closure*/) { delete static_cast<Mapped*>(data); }
}  // namespace

bool call_when_mapped(wxTopLevelWindow* window, void (*mapped)()) {
  static const auto connect =
      reinterpret_cast<SignalConnectData>(loaded_library_symbol(kGobjectLibrary, "g_signal_connect_data"));
  void* widget = window ? static_cast<void*>(window->GetHandle()) : nullptr;
  if (!connect || !widget || !mapped) return false;
  int (*handler)(void*, void*, void*) = &on_map_event;
  auto* data = new Mapped{mapped};
  if (connect(widget, "map-event", reinterpret_cast<SignalHandler>(handler), data, &free_mapped, 0) != 0) return true;
  delete data;
  return false;
}
