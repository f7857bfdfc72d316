// The animation maker: output name and continue-or-replace, an unattended run of the script, restore.
#pragma once

#include <cstdint>

#include "engine/core/path_names.h"
#include "engine/script/motion_export.h"
#include "engine/script/script_dialog_buffers.h"

// Dialog buffers: the animation output name (256 characters) and its path, which holds any whole path, so that the
// extension added to a chosen name is never cut off. The script chosen last is kept in script_name and script_path
// with the camera path script dialogs.
extern char anim_name[256];
extern char anim_path[kWholePathSize];
// Restores the names to their start values ("PIC", empty path).
void reset_animation_maker_names();

// Results of make_animation beside run_script's own (1, 0, -1, -3).
constexpr int32_t kMakeAnimationDialogCancelled = -6;
// The output did not open, or the script ran to its end but its file could not be put in place: the message saying
// so was shown, and the caller adds none.
constexpr int32_t kMakeAnimationReported = -7;

// Makes an animation from the camera path (from_path: the number of path frames) or, with from_path 0,
// from a script the user picks. Returns -6 when a file dialog was cancelled, -1 when the user refused
// to go on (also by cancelling the movie codec question: no movie is made) or the existing output does not
// fit, -7 when the output did not open or the script ran to its end but the frame-sequence file, FLC or movie
// could not take its name (either already reported), else the result of run_script.
// A frame-sequence file, FLC or movie is made in a working file that replaces the old file of that name only
// when the run has written frames and met no write failure.
int32_t make_animation(int32_t from_path);

// "Continue existing animation or delete it?": 1 "Continue", 0 "Delete".
int32_t ask_continue_animation();
// Cuts the name at its last dot (in its last path part); a name without one stays.
void strip_extension(char* name);
// strip_extension, then the first three characters.
void base_name_max3(char* name);
// The number of consecutive series files "<base>%05d.<ext>" that exist from number 0 (at most 100000).
int32_t count_series_files(const char* base, const char* extension);
// Removes series files from number 0 upward until a removal fails (at most 100000); returns the count.
int32_t remove_series_files(const char* base, const char* extension);

// Shows the message for a movie that did not open (avi_open's result): its own for codes -1001, -1004, -1005 and
// -1007 (-1001, a movie that cannot be opened, is "Unable to open ... for appending." only for a movie that was to be
// continued: a new one is "Error writing file:" with the path and why), "Cannot open movie file:" with the path and
// the code for the others; nothing for a movie refused by animation_file_begin (kAnimationFileRefused), which has
// said why, nor for a codec question that was cancelled (kMovieCancelled: by the user, or closed by a signal that
// ends the program).
void report_movie_open(int32_t result, const char* path, bool continuing = false);
