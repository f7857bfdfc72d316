// Fuzz target: the command line, as an argument vector (one argument per input line), which must be taken argument
// by argument as it is, and as a raw line: taking, splitting, refusing, options and paths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/app/startup.h"
#include "fuzz/fuzz_support.h"

namespace {

// Applies the options and makes the paths of the arguments taken, as start-up does.
void use_arguments() {
  static char base_name[kCommandLineSize];
  static char path[kStartupPathSize];
  for (int32_t i = 0; i < startup_argc; ++i) {
    if (is_option_argument(startup_argv[i])) apply_option(startup_argv[i], base_name);
    else command_line_path(startup_argv[i], path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_init_once();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= text.size() && args.size() < 64) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());  // an embedded zero ends an argument early

  // The vector: arguments longer than a path are noted as too long; of the others the first sixteen are taken
  // whole, in order, and the rest refused.
  set_command_line_args(static_cast<int32_t>(argv.size()), argv.data());
  take_startup_arguments();
  size_t taken = 0, refused = 0, too_long = 0;
  for (const char* a : argv) {
    if (std::strlen(a) > static_cast<size_t>(kCommandLinePathMax)) {
      ++too_long;
    } else if (taken < static_cast<size_t>(kMaxStartupArgs)) {
      if (static_cast<int32_t>(taken) >= startup_argc || std::strcmp(startup_argv[taken], a) != 0) std::abort();
      ++taken;
    } else {
      ++refused;
    }
  }
  if (static_cast<size_t>(startup_argc) != taken || static_cast<size_t>(command_line_refused_count) != refused ||
      static_cast<size_t>(command_line_too_long_count) != too_long)
    std::abort();
  if (too_long > 0) too_long_argument_message();
  use_arguments();

  // The raw line: split by its blanks and double quotes.
  set_command_line(text.c_str());
  take_startup_arguments();
  if (startup_argc < 0 || startup_argc > kMaxStartupArgs) std::abort();
  if (command_line_too_long_count > 0) too_long_argument_message();
  use_arguments();
  take_startup_arguments();  // a second call changes nothing
  use_arguments();
  return 0;
}
