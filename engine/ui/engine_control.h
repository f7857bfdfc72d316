// EngineControl: the shown control panel, the busy flag, stop requests and the shared message buffer.
#pragma once

#include <cstdint>

#include "engine/host/interrupt_signals.h"

extern int32_t current_panel;  // id of the control panel shown, kCmdPanelCamera to kCmdPanelAnimation
extern int32_t engine_busy;    // 1 while a command runs
extern int32_t user_abort;     // a stop requested while a command runs
// The program is being closed (Exit, Alt+X or the main window's close box) while the engine works: every loop
// that waits for the user ends as the user's own stop, every abort poll says stop, and no question is asked any
// more. Set by the front end; it stays set until the engine state is reset.
extern int32_t program_closing;
extern char text_buffer[1024];  // shared buffer for formatting messages

// The program was interrupted (SIGINT), asked to end (SIGTERM) or lost its terminal (SIGHUP) (interrupt_signals.h):
// every abort poll says stop, as a user's stop does, a question gets the answer that does not go on, and no further
// file of the command line is run; the program then ends by that signal. An animation's working file keeps its frames
// and its own name.
inline bool run_interrupted() { return interrupt_signal() != 0; }

int32_t current_panel_id();
