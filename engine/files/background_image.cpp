// Background and foreground pictures chosen by the user and drawn around a render.
#include "engine/files/background_image.h"

#include <cstring>
#include <utility>

#include "engine/core/text.h"
#include "engine/files/default_dirs.h"
#include "engine/files/file_messages.h"
#include "engine/files/targa.h"
#include "engine/core/settings.h"
#include "engine/files/file_requester.h"
#include "engine/ui/requesters.h"
#include "engine/raster/frame_buffers.h"

// Keeps the two picture names next to private notes of which landscape file set them, and passes
// the names to the Targa loader. A landscape load stores its notes here and the file dialogs clear
// them. Notes are looked up by the address of the name array, so callers pass background_name or
// foreground_name itself, not a copy of the text.
char background_name[kWholePathSize] = "";
char foreground_name[kWholePathSize] = "";

namespace {
// The picture names landscape files set, with those files.
PictureNamedBy background_named_by, foreground_named_by;
}  // namespace

PictureNamedBy picture_named_by(const char* name, const char* landscape_path) {
  return {name ? name : "", path_for_message(landscape_path)};
}

void note_landscape_pictures(PictureNamedBy* background, PictureNamedBy* foreground) {
  // A null argument leaves the earlier note of that picture in place.
  if (background) background_named_by = std::move(*background);
  if (foreground) foreground_named_by = std::move(*foreground);
}

namespace {
PictureNamedBy* named_by(const char* picture) {
  return picture == background_name ? &background_named_by : picture == foreground_name ? &foreground_named_by : nullptr;
}
}  // namespace

void picture_named_otherwise(const char* picture) {
  if (PictureNamedBy* by = named_by(picture)) *by = {};
}

std::string landscape_naming_picture(const char* picture) {
  if (!picture || !picture[0]) return "";
  const PictureNamedBy* by = named_by(picture);
  // The text is compared as well, so a note left from an older name is ignored once the array
  // holds another one.
  return by && by->name == picture ? by->landscape : std::string();
}

namespace {
char picture_choice_name[256];
char picture_choice_path[256];

int32_t choose_picture(const char* title, char* spare, char* folder, char* name, int32_t* enabled) {
  picture_choice_name[0] = 0;
  int32_t result = file_requester(title, spare, folder, picture_choice_name, "*.TGA", picture_choice_path, 0);
  // On a cancel the old name and its note stay, and only the enabled flag drops to 0.
  if (result == 1) {
    copy_text(name, picture_choice_path, kWholePathSize);
    picture_named_otherwise(name);
  }
  *enabled = result == 1 ? 1 : 0;
  return result;
}
}  // namespace

int32_t choose_background_file() {
  return choose_picture("Targa Background", background_dir_default, background_dir, background_name,
                        &render_settings.background_enabled);
}

int32_t choose_foreground_file() {
  return choose_picture("Targa Foreground", foreground_dir_default, foreground_dir, foreground_name,
                        &render_settings.foreground_enabled);
}

int32_t load_background_image() {
  if (!vidmem24.rows) return 0;
  // The clear comes first, so the earlier frame is gone even when the load then fails.
  clear_vidmem24();
  return targa_load_into_frame(background_name, kTargaOpaque);
}

int32_t load_foreground_image() {
  if (!vidmem24.rows) return 0;
  // No clear here, because the overlay goes on top of the finished frame.
  return targa_load_into_frame(foreground_name, kTargaOverlay);
}
