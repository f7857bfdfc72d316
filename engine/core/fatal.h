// Ending the program when not even the smallest state can be had. Declared here so the lowest layers can end the
// program; the clean-up before the end belongs to the layers above, which set the hook at start-up.
#pragma once

// The clean-up before every end of the program (the pointer layer's, engine_cleanup); null (nothing to clean up)
// until set.
extern void (*engine_cleanup_hook)();
// Shows the message with an "Oh no!" button, cleans up and ends the program with exit code 10.
[[noreturn]] void fatal_exit(const char* message);
