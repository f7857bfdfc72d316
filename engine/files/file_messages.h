// The common file and landscape messages, each a one-button requester; every one returns 0.
#pragma once

#include <cstdint>
#include <string>

// How many file errors were reported since the program started: the three file-error messages (a file of another
// kind and a landscape too big for the grid among them), a landscape that cannot be placed, and the pictures,
// textures and clouds a run without windows could not read. An unattended run reports failure through its exit code
// when any was.
extern int32_t file_errors_shown;

// A path as messages show it: whole, the working folder in front of a relative one (as given when the working folder
// cannot be read; a name with another system's drive letter stays as it is).
std::string path_for_message(const char* path);

// "Error opening file:", a blank and the path (whole, as path_for_message shows it) in double quotes, and on the line
// below why the file failed, with "  OK  ". The reason is the one noted where the file failed (file_failures.h), else
// what stands at the path now (nothing, a folder, a named pipe, a file this process may not read, ...), else what the
// failure tells. An empty or null path gives "Error opening file: no file name was given." (so for every file
// message).
int32_t msg_error_opening(const char* path);
// The same for a file that was to be written: what stands at the path is looked at as a writer sees it.
int32_t msg_error_opening_to_write(const char* path);
// The same with "Error reading file:".
int32_t msg_error_reading(const char* path);
// The line msg_error_reading gives under the path of a file that could not be read (the note of its failure is
// taken), for a message of another kind that reports the file; empty for an empty or null path.
std::string reading_failure_reason(const char* path);
// The same with "Error writing file:", looked at as a writer sees the path.
int32_t msg_error_writing(const char* path);
// The same messages with the reason the caller gives (null: as without it).
int32_t msg_error_opening_because(const char* path, const char* why);
int32_t msg_error_reading_because(const char* path, const char* why);
int32_t msg_error_writing_because(const char* path, const char* why);
// "Error reading file:" with the path and the line "Not a Dalvenor Landscape file.".
int32_t not_a_landscape_msg(const char* path);
// "Error reading file:" with the path and the line "Landscape file too big!".
int32_t msg_file_too_big(const char* path);
// The same for a landscape of a size it may have whose grids of columns by rows samples memory could not be had
// for: "Landscape file too big! There is not enough memory for its 8194 by 8194 samples."
int32_t msg_file_too_big_for_memory(const char* path, int32_t columns, int32_t rows);
// "View buffer not available!".
int32_t msg_view_buffer_unavailable();
// "Landscape outside of current region!": a smaller landscape placed by its origin falls outside the grid, and the
// load fails; counted with the file errors, so that an unattended run reports the failure.
int32_t msg_landscape_outside_region();
