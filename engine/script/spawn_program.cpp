// Starting an outside program from a script line: program name, blank, one argument.
#include "engine/script/spawn_program.h"

#include <cerrno>
#include <string>

#include "engine/core/text.h"
#include "engine/host/system.h"
#include "engine/ui/programs.h"

namespace {

// The file name part of a path written with "\" or "/".
const char* base_of(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p) {
    // A colon counts as a separator too, so "C:CMD.EXE" gives "CMD.EXE"; a path ending in a
    // separator gives an empty name.
    if (*p == '/' || *p == '\\' || *p == ':') base = p + 1;
  }
  return base;
}

bool names_command_interpreter(const std::string& program) {
  const char* base = base_of(program.c_str());
  static const char* const kNames[] = {"COMMAND.COM", "COMMAND", "CMD.EXE", "CMD"};
  for (const char* name : kNames) {
    if (equal_ignoring_case(base, name)) return true;
  }
  const char* comspec = system_environment("COMSPEC");
  // COMSPEC must equal the whole program text, directories included; unset or empty, it matches
  // nothing.
  return comspec && *comspec && equal_ignoring_case(program.c_str(), comspec);
}

}  // namespace

int32_t spawn_program(const char* command_line) {
  if (!command_line) return -EINVAL;
  const char* p = command_line;
  while (*p == ' ') ++p;
  const char* program_end = p;
  while (*program_end && *program_end != ' ') ++program_end;
  std::string program(p, program_end);
  p = program_end;
  while (*p == ' ') ++p;
  // Inner and trailing blanks stay in the one argument.
  std::string argument(p);
  if (program.empty()) return -ENOENT;

  std::string flag;
  if (names_command_interpreter(program)) {
    program = user_shell();
    if (take_slash_c(&argument)) flag = "-c";
  }

  char* argv[4] = {program.data(), nullptr, nullptr, nullptr};
  int argc = 1;
  if (!flag.empty()) argv[argc++] = flag.data();
  // After "-c" an argument is passed even when empty, because the shell expects a command string
  // there. With program, flag and argument filled, the fourth slot still holds the null that ends
  // the list.
  if (!argument.empty() || !flag.empty()) argv[argc++] = argument.data();

  return run_and_wait(argv);
}
