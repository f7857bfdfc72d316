// Every test runs the engine with the hooks of its lower layers wired, as the program does, also a test that
// never resets the engine state.
#include "engine/app/engine_hooks.h"

namespace {
[[maybe_unused]] const bool wired = (wire_engine_hooks(), true);
}  // namespace
