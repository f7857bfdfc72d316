// Background and foreground pictures: Targa files drawn under and over a render.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/path_names.h"

constexpr int32_t kPictureNameSize = 128;  // the field a landscape file keeps for a picture name

// Paths as chosen, of any length the system opens; landscape files store them relative to their folder.
extern char background_name[kWholePathSize];
extern char foreground_name[kWholePathSize];

// A picture name a landscape file sets, and that file's whole path.
struct PictureNamedBy {
  std::string name, landscape;
};
// The note of the picture name `name` (as it will stand in background_name or foreground_name) set by the landscape
// file at landscape_path. It takes memory: a load makes it before it replaces anything.
PictureNamedBy picture_named_by(const char* name, const char* landscape_path);
// A landscape load that set a picture name (background, foreground or both; null: not set) notes its file here: a
// picture that cannot be read is reported with the landscape that names it, for as long as the name is the one the
// landscape set. The notes are taken over as they are, which takes no memory.
void note_landscape_pictures(PictureNamedBy* background, PictureNamedBy* foreground);
// The name in picture (background_name or foreground_name) was set otherwise than by a landscape load.
void picture_named_otherwise(const char* picture);
// The landscape file (a whole path) whose load set the name now in picture (background_name or foreground_name);
// empty when the name was set otherwise (a script, a dialog) or is empty.
std::string landscape_naming_picture(const char* picture);

// File requester "Targa Background" ("*.TGA", open, in background_dir) into background_name;
// background_enabled becomes 1 on a choice and 0 on cancel; 1 chosen, -1 cancelled.
int32_t choose_background_file();
// The same with "Targa Foreground", foreground_dir, foreground_name and foreground_enabled.
int32_t choose_foreground_file();

// When vidmem24 exists: clears it and loads background_name opaque; the load's result; 0 without it.
int32_t load_background_image();
// When vidmem24 exists: lays foreground_name over the frame (black or transparent parts left open);
// the load's result; 0 without it.
int32_t load_foreground_image();
