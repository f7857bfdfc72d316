// Taking the main thread's stack room at the start, on Linux.
#include "engine/host/main_stack.h"

#include <alloca.h>
#include <sys/resource.h>

#include <algorithm>

#include "engine/host/memory_pages.h"

namespace {

constexpr size_t kPage = 4096;
// What the system keeps between the stack and its limit, and what the caller's frames above this one take.
constexpr size_t kLimitMargin = size_t{64} << 10;

// Grows the stack's mapping by bytes below this frame with one touch of its lowest byte. The room lies above the
// stack pointer, so the system extends the mapping down to it at once: touching every page instead would fault
// each one in, some 250 faults a megabyte at every start. The one page it brings in stays.
__attribute__((noinline)) void touch_stack(size_t bytes) {
  auto* room = static_cast<volatile unsigned char*>(alloca(bytes));
  room[0] = 0;
}

}  // namespace

bool take_main_stack_room(size_t bytes, size_t spare_bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return true;  // nothing known to grow into: left to the system
  const size_t wanted = bytes + kLimitMargin;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    rlimit raised = limit;
    raised.rlim_cur = (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted) ? wanted : limit.rlim_max;
    if (setrlimit(RLIMIT_STACK, &raised) == 0) limit = raised;
  }
  size_t grow = bytes;
  if (limit.rlim_cur != RLIM_INFINITY) {
    const size_t allowed = static_cast<size_t>(limit.rlim_cur);
    grow = allowed > kLimitMargin ? std::min(grow, allowed - kLimitMargin) : 0;
  }
  grow = grow / kPage * kPage;
  // The growth takes its address space from what is free: with less than it and the start's own room, touching the
  // stack would end the program.
  if (!address_space_at_hand(grow + spare_bytes)) return false;
  if (grow > 0) touch_stack(grow);
  return true;
}
