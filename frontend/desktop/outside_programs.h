// Files handed to the desktop's programs: the opener runs beside the program, is waited for by the toolkit, and
// a failure is told to the user once the engine is idle.
#pragma once

// Starts the desktop's opener (xdg-open) on the file without waiting for it: 1 started, 0 no opener installed,
// -1 it could not be started. The opener may run as long as the program it started; when it ends with a failure
// (no program for the file, or that program failed), the failure waits for say_failed_openers.
int open_with_desktop_program(const char* path);
// Says each failed opener in a message; nothing while the engine is in use.
void say_failed_openers();
