// Room on the main thread's stack taken at the start, so that its growth never needs address space later.
#pragma once

#include <cstddef>

// Grows the calling thread's stack (the process's first thread; call it first thing in main) to bytes below the
// caller, raising the stack limit to that where it is lower and the system allows, then lets the pages go: the stack
// keeps its room without holding memory. The system grows that stack as it is used, and under a limit on the address
// space (ulimit -v) growth that finds the address space spent ends the program by SIGSEGV; with the room taken at the
// start, a deep call later (a picture reader's row buffer, a deep recursion) needs no address space. False, and
// nothing done, when there is not bytes plus spare_bytes of address space free: the start cannot go on.
bool take_main_stack_room(size_t bytes, size_t spare_bytes);
