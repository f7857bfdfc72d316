// Room on the main thread's stack taken at the start, so that its growth never needs address space later.
#pragma once

#include <cstddef>
#include <cstdint>

// What taking the main thread's stack room came to.
enum class MainStackRoomResult {
  kTaken,          // the room is there, or it is left to the system (where the stack lies or its limit is not known)
  kLimitTooSmall,  // the stack limit, raised as far as the hard limit allows, leaves less than the least room
  kOutOfMemory,    // there is not the room plus the spare bytes of address space free
};
struct MainStackRoom {
  MainStackRoomResult result = MainStackRoomResult::kTaken;
  // Where the limit is too small: the stack limit it was counted under, and the one to ask for
  // (main_stack_limit_needed), in bytes.
  uint64_t limit = 0;
  uint64_t limit_needed = 0;
  // Whether that limit is the hard one (the soft limit was raised to it, or was there already), which only the user
  // can raise, or the soft one, which the system would not let this process raise.
  bool limit_is_hard = false;
};

// Grows the calling thread's stack (the process's first thread; call it first thing in main) to bytes below the
// caller, raising the stack limit to what that needs where it is lower and the system allows; the only place that
// raises it. The stack keeps its room without holding memory: the pages below are not touched. The system grows that
// stack as it is used, and under a limit on the address space (ulimit -v) growth that finds the address space spent
// ends the program by SIGSEGV; with the room taken at the start, a deep call later (a picture reader's row buffer, a
// deep recursion) needs no address space. What the stack already holds above the caller (the arguments, the
// environment, the frames above) counts against the stack limit too: where the hard limit keeps the stack limit low,
// the room is what they leave of it, and less than least_bytes of it is kLimitTooSmall (a deeper call would end the
// program by SIGSEGV). kOutOfMemory when there is not the room plus spare_bytes of address space free. Either way
// the room is not taken, and the start cannot go on.
MainStackRoom take_main_stack_room(size_t bytes, size_t least_bytes, size_t spare_bytes);

// The counting behind it, for pages of page bytes. held: the bytes between the stack's top and the caller's frame.
// The stack limit under which the stack holds bytes more below the caller.
uint64_t main_stack_limit_for(size_t bytes, size_t held, size_t page);
// The bytes the stack may grow below the caller under limit (UINT64_MAX: no limit): at most bytes, whole pages, so
// that the whole stack then stays within the limit; 0 when it holds that much already.
size_t main_stack_growth(size_t bytes, size_t held, uint64_t limit, size_t page);
// Whether the stack may grow by least bytes below the caller under limit (UINT64_MAX: no limit): whether limit is at
// least main_stack_limit_for them.
bool main_stack_room_enough(size_t least, size_t held, uint64_t limit, size_t page);
// The stack limit to ask for where it is too small: under it the stack holds least bytes below the caller at every
// start with the same arguments and environment, wherever the system starts the stack below them (held counts that
// distance, which differs from one start to the next).
uint64_t main_stack_limit_needed(size_t least, size_t held, size_t page);
// In the text of the process's mappings, as /proc/self/maps lists them, read through read(source, into, room) in
// pieces of any size until it gives 0: the end of the mapping that holds address, 0 when none does.
using MappingsRead = size_t (*)(void* source, char* into, size_t room);
uintptr_t mapping_end_holding(uintptr_t address, MappingsRead read, void* source);
// The top of the main thread's stack, which holds address: the end of its mapping in the process's mappings, or where
// they cannot be read, the page boundary after the program's file name, which the system puts at the top of that
// stack as the program starts. 0 when neither tells.
uintptr_t main_stack_top(uintptr_t address);
