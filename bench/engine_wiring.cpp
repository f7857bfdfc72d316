// Every benchmark runs the engine with the hooks of its lower layers wired, as the program does, also one that
// never brings the whole engine up.
#include "engine/app/engine_hooks.h"

namespace {
[[maybe_unused]] const bool wired = (wire_engine_hooks(), true);
}  // namespace
