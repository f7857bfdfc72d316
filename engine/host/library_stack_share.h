// What the C library takes of the top of a stack the program gives a new thread, measured on a thread started for it.
#pragma once

#include <cstddef>

// The bytes, whole pages, that the C library takes from the top of a stack the program gives a new thread before
// the thread's function runs: its record of the thread and the thread-local storage of every module loaded at start,
// with a reserve for modules loaded later whose size a tunable of the library sets (a few kilobytes by default, any
// size at the user's choice), and under a sanitizer its runtime's storage and frames too. Measured on the first call
// by starting a thread on a stack of the program's and reading where the thread's first frame lies; 0 when no such
// thread can be had for want of memory or of threads (a later call measures again).
size_t library_stack_share();
