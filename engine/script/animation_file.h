// A single-file animation (frame-sequence file, FLC, AVI or MPEG movie) made by one run of a script: its frames go to a
// working file beside the target, which takes the target's place only when the run ends without a write failure.
#pragma once

#include <cstdint>

// 1 for the output kinds written into one file (frame-sequence file, FLC, AVI, MPEG).
bool is_single_file_output(int32_t kind);

// Whether frames of the image's size may follow those of the frame-sequence file at path (or start it, when there is
// none); when not, the reason is shown: "Not a valid DANIM file!", "Wrong image size for DANIM!", or that the file is
// damaged (report_damaged_animation_file).
bool dan_file_continuable(const char* path);
// "Error reading file:" with the path of a frame-sequence file or FLC (kind) that is damaged, and why no frames are
// added to it. Counts as a file error.
void report_damaged_animation_file(const char* path, int32_t kind);

// Whether the user may write the file at path (its links followed): a file that exists and could not be opened for
// writing is never replaced nor continued, and "Error writing file:" with its path and "You may not write to this
// file; it stays as it was." is shown (a file error). True for a file that may be written and when there is none.
bool animation_file_may_write(const char* path);

// animation_file_begin's result for a movie the user may not write: refused, and said so.
constexpr int32_t kAnimationFileRefused = -2;

// Starts a run into the file target for the output kind. continuing: the run's frames follow those of the existing
// target; otherwise they replace it. A frame-sequence file or FLC is checked and copied into the working file at
// the run's first frame, since the script may set the image size before it; a movie is opened here (the working
// file is the movie writer's). A file the user may not write is refused (animation_file_may_write), a movie here,
// a frame-sequence file or FLC at the first frame; a pipe or a device named as a frame-sequence file or FLC is opened
// here when no pipe's reader is waited for (the desktop program), and refused here, with the reason shown, when it
// cannot be written to. Returns 1, or kAnimationFileRefused, or for a movie avi_open's result when it did not open
// (no run is then under way, and a refused file's frames, and those of a movie that memory ran out for, are refused
// without a further message). The target itself is left as it is until animation_file_end.
int32_t animation_file_begin(int32_t kind, const char* target, bool continuing);

// Writes the current frame (frame: its number, for movies) for the output kind. Within a run the frame goes to the
// working file; a frame not written ends the run's writing and is reported ("Error writing file:" with the target,
// and where the frames made so far are), a target that cannot be continued is reported with its reason ("Not a
// valid DANIM file!", "Wrong image size for DANIM!", "Error: FLC size = ..."). Without a run the frame is appended to
// target directly (a movie: into the movie open), "Error writing file:" when it fails. 1 written, else 0.
int32_t animation_file_write(int32_t kind, const char* target, int32_t frame);

// Ends the run. No frame written: the working file goes and the target stays as it was. A frame not written (or,
// for a movie, its end not written), or an interrupting signal that came before the working file would take the
// target's place: the target stays as it was and the frames made so far stay in the working file. Otherwise the
// working file takes the target's place, and a signal that came as it did is reported, saying that the target holds
// the run's frames. Returns 1 when the target holds the run's frames (or the run wrote none and met no failure); 0
// when a write failed, the signal came before, or the working file could not take the target's place (a folder has
// the name, or a file of several names has no room on its disk to be filled), reported with where the frames are. A
// pipe or a device named as the target has no working file: the frames go to a file without a name, which it gets
// whole here (after an interrupting signal, with the frames made so far); 1 only when its reader got all of it, else
// what the reader got is reported (its reader has gone, or the signal ended the wait for it).
// Harmless without a run.
int32_t animation_file_end();

// 1 while a run is under way.
int32_t animation_file_active();
