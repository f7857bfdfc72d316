// The dalvenor program: the desktop program when a display is available, else (or with -b) the command line and
// the start-up files run unattended.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/app/engine_init.h"
#include "engine/host/crash_report.h"
#include "engine/host/descriptor_io.h"
#include "engine/host/interrupt_signals.h"
#include "engine/host/main_stack.h"
#include "engine/host/memory_pages.h"
#include "frontend/desktop_entry.h"

namespace {
// The room the program's start must find free before anything else runs: less than the smallest start takes.
constexpr size_t kStartRoomBytes = size_t{1} << 20;
// The unit of the stack limit as `ulimit -s` sets it.
constexpr uint64_t kKilobyte = 1024;

// Writes bytes in whole kilobytes, rounded up, at into: where the text goes on.
char* put_kilobytes(char* into, uint64_t bytes) {
  char digits[24];
  size_t n = 0;
  for (uint64_t k = (bytes + kKilobyte - 1) / kKilobyte; n == 0 || k > 0; k /= 10) digits[n++] = char('0' + k % 10);
  while (n > 0) *into++ = digits[--n];
  return into;
}

// Writes text, without its end, at into: where the text goes on.
char* put_text(char* into, const char* text) {
  while (*text) *into++ = *text++;
  return into;
}

// Says that the stack limit is too small, which one it is, what it is and what the program needs. The program raises
// the soft limit itself, up to the hard one, so the limit that stops it is the hard one, named as a shell sets it
// (ulimit -Hs); only where the system refused that raise is it the soft one (ulimit -Ss). There may be little stack
// left below: the text is put together in a few hundred bytes of it and written straight to the standard error stream.
void say_stack_limit_too_small(uint64_t limit, uint64_t needed, bool hard) {
  char text[256];
  char* at = put_text(text, hard ? "The hard stack limit (ulimit -Hs) of " : "The soft stack limit (ulimit -Ss) of ");
  at = put_kilobytes(at, limit);
  at = put_text(at, " kB is too small to start the program: with these arguments and environment it needs at least ");
  at = put_kilobytes(at, needed);
  at = put_text(at, " kB. [OK]\n");
  descriptor_write_all(STDERR_FILENO, text, static_cast<size_t>(at - text));
}
}  // namespace

int main(int argc, char** argv) {
  // The main thread's stack takes its room first, while the address space has it: grown later, under a limit that
  // memory had spent by then, it could not grow and the program would end by SIGSEGV. With so little memory that
  // not even that room and the start's are free, the C++ library could not set aside its own reserve for exceptions as
  // it loaded, and the first allocation that failed would end the program abnormally instead of saying that memory ran
  // out: it is said here, as the start would say it, and nothing runs.
  // Under a stack limit whose hard limit leaves less room than the deepest calls take, one of them would end the
  // program by SIGSEGV partway through its work: it says so, and nothing runs.
  const MainStackRoom room = take_main_stack_room(kDeepStackBytes, kLeastDeepStackBytes, kStartRoomBytes);
  if (room.result == MainStackRoomResult::kLimitTooSmall) {
    say_stack_limit_too_small(room.limit, room.limit_needed, room.limit_is_hard);
    return 1;
  }
  if (room.result == MainStackRoomResult::kOutOfMemory) {
    std::fputs("Out of memory while starting the program. [OK]\n", stderr);
    return 1;
  }
  // Under a limit on the address space, the heap spares it: no thread reserves a heap of its own that it never uses.
  spare_address_space_if_limited();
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
      return kExitUsage;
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
