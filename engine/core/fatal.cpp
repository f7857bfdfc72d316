// The fatal exit: a last message, clean-up and exit code 10.
#include "engine/core/fatal.h"

#include <cstdlib>

#include "engine/core/text.h"
#include "engine/host/frontend_services.h"

void (*engine_cleanup_hook)() = nullptr;

void fatal_exit(const char* message) {
  if (engine_cleanup_hook) engine_cleanup_hook();
  AskYesNo(visible_text(message, LineBreaks::kKeep).c_str(), "Oh no!", nullptr, false);
  if (engine_cleanup_hook) engine_cleanup_hook();
  std::exit(10);
}
