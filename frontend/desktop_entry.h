// The two ways the program runs: the desktop program on a display, or unattended.
#pragma once

// 1 when a display is named in the environment and the desktop program is built in.
bool desktop_available();
// The desktop program; its exit status, or kDesktopUnavailable when no display could be opened (or the desktop
// module could not be loaded).
constexpr int kDesktopUnavailable = -1;
int run_desktop(int argc, char** argv);
// The command line and start-up files without windows; 0 when every file ran or loaded and none failed,
// kExitUsage when an argument was too long to take (nothing was then run).
int run_unattended(int argc, char** argv);
// The exit status of a command line the program does not take: an unknown option, or an argument too long.
constexpr int kExitUsage = 2;

// The desktop program lives in a module beside the program, loaded only when a display is used, so that an
// unattended run never maps the toolkit's libraries. Its entry point has run_desktop's arguments and result.
constexpr const char* kDesktopModuleFile = "dalvenor_desktop.so";
constexpr const char* kDesktopEntrySymbol = "dalvenor_desktop_main";
extern "C" int dalvenor_desktop_main(int argc, char** argv);
