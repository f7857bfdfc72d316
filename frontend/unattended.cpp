// Running unattended: the engine on the system host, the command line and the start-up files, no windows;
// messages, status and progress are printed on the standard error stream.
#include "engine/app/command_line.h"
#include "engine/app/engine_init.h"
#include "engine/app/startup.h"
#include "engine/app/startup_command.h"
#include "engine/files/file_messages.h"
#include "engine/files/movie_writer.h"
#include "engine/host/system_host.h"
#include "engine/ui/out_of_memory.h"
#include "frontend/desktop_entry.h"

int run_unattended(int argc, char** argv) {
  SystemHost system;
  set_host(&system);
  set_command_line_args(argc, argv);
  // Memory that runs out where no command of the engine catches it ends the run with a message and status 1, not
  // abnormally: while the engine starts, nothing can be done without it.
  if (!run_reporting_memory("starting the program", [] { engine_init(); })) {
    set_host(nullptr);
    return 1;
  }
  movie_ask_codec = 0;  // unattended: movies take the preselected codec (after the start values are set)
  run_reporting_memory("running the files of the command line", [] { startup_command(nullptr); });
  set_host(nullptr);
  // An argument too long to take refused the whole run, as an unknown option does.
  if (command_line_too_long_count > 0) return kExitUsage;
  // Success only when every command-line file ran or loaded to its end, no file failed and memory never ran out.
  return (startup_failures == 0 && file_errors_shown == 0 && memory_errors_shown == 0) ? 0 : 1;
}
