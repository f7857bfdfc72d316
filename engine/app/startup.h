// Start-up after the first paint: the command line, "STARTUP.SCR", the files named on the command line
// and "STARTUP.D4S"; and the default folders of the file requesters found under the working and the program folder.
#pragma once

#include <cstdint>

#include "engine/app/command_line.h"    // kCommandLinePathMax
#include "engine/files/default_dirs.h"  // program_dir, startup_dir

// The program's folder, as the default folders hold it.
constexpr int32_t kFolderBufferSize = static_cast<int32_t>(kDirBufferSize);
// A path named on the command line, the start folder or the path of a start-up file: as long as the system takes.
constexpr int32_t kStartupPathSize = kCommandLinePathMax + 1;

// The folder the user started the program in, with a trailing "/": the working folder for the whole run.
// Relative paths on the command line and in scripts are taken from here, and files are saved here. Empty when the
// system cannot tell it (relative paths then stay relative, which means the same folder).
extern char launch_dir[kStartupPathSize];

// Splits the command line, finds the program's folder, sets the default folders, runs the start-up script,
// handles every argument in order and loads the start-up landscape. The start-up files come from the user's
// configuration folder, else from the program's folder, never from the working folder, which stays as it is. For an
// installed program the program's folder is its data folder ("<prefix>/share/dalvenor/"). An argument longer than
// the longest path refuses all of it: a message names the argument, the default folders are still set, and nothing
// else is read, run or made.
void startup();
// program_dir and startup_dir become the program folder given (the current folder when it is empty or null);
// a sub-folder of a file kind found in the current (working) folder, else in the program folder, becomes that
// kind's default folder; the image-quality presets' folder is always the program folder's.
void init_default_dirs(const char* program_folder);

// The path of a command-line argument: relative paths are put behind launch_dir. 1 when it fits in
// out (kStartupPathSize characters), else 0 with out empty.
int32_t command_line_path(const char* argument, char* out);
// Loads a landscape named at start-up and brings the view, map and panels up to date after it.
// A file that fails to load leaves the landscape, its view and its derived data as they were.
int32_t startup_load_landscape(const char* path);

// Files of the run that did not run or load to their end, the start-up files among them: scripts whose run gave
// anything but 1 or met an error on the way, landscapes that failed to load, frames or outputs that could not be
// named or written, and arguments that were not used.
extern int32_t startup_failures;
