// The desktop program as the program starts it: the desktop module is loaded when a display is named, and its
// entry point runs the toolkit application.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/host/program_modules.h"
#include "frontend/desktop_entry.h"

bool desktop_available() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int run_desktop(int argc, char** argv) {
  std::string error;
  void* module = open_program_module(kDesktopModuleFile, &error);
  using Entry = int (*)(int, char**);
  const auto entry = reinterpret_cast<Entry>(program_module_symbol(module, kDesktopEntrySymbol));
  if (!entry) {
    // Without its desktop module the program still runs unattended, and says why there are no windows.
    if (module) error = std::string(kDesktopModuleFile) + " has no " + kDesktopEntrySymbol;
    std::fprintf(stderr, "The desktop program could not be loaded (%s); running without windows.\n", error.c_str());
    return kDesktopUnavailable;
  }
  return entry(argc, argv);
}
