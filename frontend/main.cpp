// The dalvenor program: the desktop program when a display is available, else (or with -b) the command line and
// the start-up files run unattended.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/host/crash_report.h"
#include "engine/host/interrupt_signals.h"
#include "frontend/desktop_entry.h"

int main(int argc, char** argv) {
  // An abnormal end says why, and what the engine was running, on the standard error stream.
  install_crash_reports();
  // Room for the usage and an option named whole, however long, each of its bytes escaped in four characters.
  size_t longest = 0;
  for (int i = 0; i < argc; ++i) longest = std::max(longest, std::strlen(argv[i]));
  std::vector<char> message(std::strlen(kCommandLineUsage) + 4 * longest + 64);
  switch (command_line_options_known(argc, argv, message.data(), message.size())) {
    case kCommandLineHelp:
      std::fputs(message.data(), stdout);  // asked for: the usage, and nothing else
      return 0;
    case kCommandLineUnknownOption:
      std::fputs(message.data(), stderr);  // an option the program does not take: named, with the ones it takes
      return 2;
    default:
      break;
  }
  // Ctrl-C, SIGTERM or SIGHUP (a closing terminal) stops what runs as a user's stop does (an animation's frames stay in
  // its working file, which a message names), and the program then ends by that signal; a second one ends it at once.
  install_interrupt_signals();
  // "-b" asks for an unattended run; it is taken off the command line the engine sees.
  std::vector<char*> args;
  bool unattended = false;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "-b") == 0) {
      unattended = true;
      continue;
    }
    args.push_back(argv[i]);
  }
  args.push_back(nullptr);
  const int n = static_cast<int>(args.size()) - 1;
  int status = kDesktopUnavailable;
  if (!unattended && desktop_available()) status = run_desktop(n, args.data());
  if (status == kDesktopUnavailable) status = run_unattended(n, args.data());
  end_by_interrupt_signal();  // returns only when no signal came
  return status;
}
