// Image-quality presets, the animation viewers and the web links of the Help menu.
#pragma once

#include <cstdint>

// The Quality menu's presets: run_script (iq_dir + "iq_low.scr", "iq_med.scr", "iq_hi.scr" or
// "iq_ultra.scr", no base name, frame 0); they return its result. No frame is ever written.
int32_t run_iq_script_low();
int32_t run_iq_script_med();
int32_t run_iq_script_hi();
int32_t run_iq_script_ultra();
// Asks for a quality script in the quality folder (the folder chosen is not kept) and runs it without
// writing frames; a cancelled dialog returns the dialog's result.
int32_t run_iq_script_user();

// Ask for an FLC or AVI animation in the animation folder and open it with the program the system
// associates with it. 1, also when the dialog was cancelled.
int32_t view_flc_animation();
int32_t view_avi_animation();

// Opens the page of a Help or community command (kCmdHintIntroduction to kCmdHelpContents) with the desktop's opener;
// other numbers do nothing. 1 when a page was handed over; 0 with a message when the help page is missing or cannot be
// opened.
int32_t open_web_link(int32_t page);
// Opens a file with the desktop's program for it; 1 when it was handed over, else 0 after a message saying what
// failed (no opener installed, or no program for the file).
int32_t open_with_outside_program(const char* path);
// The message of a file that could not be opened: opened is what the host's open_with_program answered, 0 (no
// opener installed) or -1 (the opener, or the program it started, failed; a host may learn this only when that
// program ends, and say so then).
void opener_failure_message(const char* path, int32_t opened);
// The address of a page (the program's own help page), or null when the number is outside the table.
const char* web_link_address(int32_t page);
