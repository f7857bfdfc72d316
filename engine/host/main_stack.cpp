// Taking the main thread's stack room at the start, on Linux.
#include "engine/host/main_stack.h"

#include <alloca.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/host/memory_pages.h"
#include "engine/host/page_size.h"

namespace {

// The frames below the caller's while the room is taken: its own locals and the frame that takes the room.
constexpr size_t kFramesBelow = size_t{4} << 10;
// How far below the arguments and the environment the system may start the stack, a random distance at each start (up
// to 8 kB on x86-64, or a page).
constexpr size_t kRandomStartBytes = size_t{8} << 10;

// Grows the stack's mapping by bytes below this frame with one touch of its lowest byte. The room lies above the
// stack pointer, so the system extends the mapping down to it at once: touching every page instead would fault
// each one in, some 250 faults a megabyte at every start. The one page it brings in stays. This file is built
// without the compiler's probes of every page of a stack allocation (-fstack-clash-protection, on by default in some
// systems' compilers), which would touch them all.
__attribute__((noinline)) void touch_stack(size_t bytes) {
  auto* room = static_cast<volatile unsigned char*>(alloca(bytes));
  room[0] = 0;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t read_descriptor(void* source, char* into, size_t room) {
  const int fd = *static_cast<int*>(source);
  for (;;) {
    const ssize_t n = ::read(fd, into, room);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) return 0;
  }
}

}  // namespace

namespace {
// What counts against the limit beside the held bytes and the room: the frames below, the rest of the page that holds
// the stack's lowest byte (the system maps it in whole pages), and a guard page that some systems keep below that.
uint64_t beside_the_room(size_t held, size_t page) { return uint64_t{held} + kFramesBelow + 2 * page; }
}  // namespace

uint64_t main_stack_limit_for(size_t bytes, size_t held, size_t page) {
  return whole_pages(beside_the_room(held, page) + bytes, page);
}

size_t main_stack_growth(size_t bytes, size_t held, uint64_t limit, size_t page) {
  const uint64_t taken = beside_the_room(held, page);
  if (limit <= taken) return 0;
  return whole_pages_below(static_cast<size_t>(std::min<uint64_t>(bytes, limit - taken)), page);
}

bool main_stack_room_enough(size_t least, size_t held, uint64_t limit, size_t page) {
  return limit >= main_stack_limit_for(least, held, page);
}

uint64_t main_stack_limit_needed(size_t least, size_t held, size_t page) {
  return main_stack_limit_for(least, held + std::max(kRandomStartBytes, page), page);
}

uintptr_t mapping_end_holding(uintptr_t address, MappingsRead read, void* source) {
  // Each line starts with the mapping's first and end addresses in hexadecimal, "start-end ".
  enum class Field { kStart, kEnd, kRest, kNotUnderstood };
  Field field = Field::kStart;
  uintptr_t start = 0;
  uintptr_t end = 0;
  char piece[512];
  for (;;) {
    const size_t n = read(source, piece, sizeof piece);
    for (size_t i = 0; i < n; ++i) {
      const char c = piece[i];
      if (c == '\n') {
        if (field == Field::kRest && start <= address && address < end) return end;
        field = Field::kStart;
        start = 0;
        end = 0;
        continue;
      }
      if (field == Field::kRest || field == Field::kNotUnderstood) continue;
      const int digit = hex_digit(c);
      if (digit >= 0) {
        uintptr_t& value = field == Field::kStart ? start : end;
        value = value << 4 | static_cast<uintptr_t>(digit);
      } else if (field == Field::kStart && c == '-') {
        field = Field::kEnd;
      } else if (field == Field::kEnd && c == ' ') {
        field = Field::kRest;
      } else {
        field = Field::kNotUnderstood;
      }
    }
    if (n == 0) break;
  }
  return field == Field::kRest && start <= address && address < end ? end : 0;  // a last line without its newline
}

uintptr_t main_stack_top(uintptr_t address) {
  const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    int source = fd;
    const uintptr_t end = mapping_end_holding(address, read_descriptor, &source);
    ::close(fd);
    if (end != 0) return end;
  }
  // The file name lies at the top with one pointer's room above it, and the mapping ends on the next page boundary.
  const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (name == nullptr) return 0;
  const uintptr_t top = whole_pages(reinterpret_cast<uintptr_t>(name) + std::strlen(name) + 1, system_page_bytes());
  return top > address ? top : 0;
}

MainStackRoom take_main_stack_room(size_t bytes, size_t least_bytes, size_t spare_bytes) {
  const size_t page = system_page_bytes();
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  const uintptr_t top = main_stack_top(here);
  rlimit limit{};
  // Where the stack lies or how far it may grow is not known: it is left to the system.
  if (top <= here || getrlimit(RLIMIT_STACK, &limit) != 0) return {};
  const size_t held = top - here;
  const uint64_t wanted = main_stack_limit_for(bytes, held, page);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    rlimit raised = limit;
    raised.rlim_cur = (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted) ? wanted : limit.rlim_max;
    if (setrlimit(RLIMIT_STACK, &raised) == 0) limit = raised;
  }
  const uint64_t allowed = limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<uint64_t>(limit.rlim_cur);
  // Less room than the deepest calls take: one of them would end the program by SIGSEGV, after work had been done.
  // The limit counted is the hard one once the soft one was raised to it; where the system refused the raise, it is
  // the soft one, and the message must name that one.
  if (!main_stack_room_enough(least_bytes, held, allowed, page)) {
    return {MainStackRoomResult::kLimitTooSmall, allowed, main_stack_limit_needed(least_bytes, held, page),
            limit.rlim_cur == limit.rlim_max};
  }
  const size_t grow = main_stack_growth(bytes, held, allowed, page);
  // The growth takes its address space from what is free: with less than it and the start's own room, touching the
  // stack would end the program.
  if (!address_space_at_hand(grow + spare_bytes)) return {MainStackRoomResult::kOutOfMemory};
  if (grow > 0) touch_stack(grow);
  return {};
}
