// Landscape open and save commands: the format dispatch of load_landscape and the three dialogs.
#include "engine/landfiles/landscape_open_save.h"

#include <cstring>
#include <new>

#include "engine/files/default_dirs.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_utils.h"
#include "engine/files/landscape_file_reader.h"
#include "engine/files/landscape_header.h"
#include "engine/core/landscape_names.h"
#include "engine/landfiles/old_landscape_file.h"
#include "engine/landfiles/color_scheme_files.h"
#include "engine/landfiles/settings_snapshot.h"
#include "engine/raster/frame_buffers.h"
#include "engine/landscape/color_landscape.h"
#include "engine/core/settings.h"
#include "engine/files/file_requester.h"
#include "engine/core/path_names.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"
#include "engine/render/lighting.h"
#include "engine/render/palette_predict.h"
#include "engine/scene/texture_slots.h"

char landscape_path[256];

namespace {

// The current name and description from a loaded file's header.
void take_names(const uint8_t* header) {
  std::memcpy(landscape_name, header + 32, sizeof landscape_name);
  landscape_name[sizeof landscape_name - 1] = 0;
  std::memcpy(landscape_description, header + 64, sizeof landscape_description);
  landscape_description[sizeof landscape_description - 1] = 0;
}

bool any_texture_loaded() {
  for (const TextureSlot& s : texture_slots)
    if (s.loaded) return true;
  return false;
}

bool yes(const char* question) { return requester(question, "Yes", "No") == 1; }

// The name and path a save dialog chose. The dialog writes into buffers of its own, not into the ones that name the
// landscape in memory (on the status line and in the landscape information): the landscape takes a name only once
// it has been saved under it, so a save that is cancelled, refused or fails leaves it named as it was.
struct ChosenSave {
  char name[sizeof landscape_file_name] = {};
  char path[sizeof landscape_path] = {};
};

// The landscape is now known by the name it was saved under.
void take_saved_name(const ChosenSave& chosen) {
  std::memcpy(landscape_file_name, chosen.name, sizeof landscape_file_name);
  std::memcpy(landscape_path, chosen.path, sizeof landscape_path);
}

}  // namespace

void reset_landscape_dialogs() {
  landscape_path[0] = 0;
  scheme_file_name[0] = 0;
  scheme_path[0] = 0;
}

int32_t load_landscape(const char* path) {
  uint8_t first[kOldHeaderSize];
  // Buffers for the picture size of the file's settings, taken before anything of it is loaded and given back
  // unless the settings took them.
  struct ReserveReleased {
    ~ReserveReleased() { release_frame_buffer_reserve(); }
  } reserve_released;
  try {
    LandscapeFileReader r;
    if (!r.open(path)) return msg_error_opening(path);
    if (!r.read_at(0, first, sizeof first)) return msg_header_unread(r, sizeof first);
    // A setting out of its range refuses the whole file before anything of it is loaded.
    if (!landscape_header_settings_sound(first, path)) return 0;
    // So does a picture size whose buffers cannot be had: the settings are applied after the landscape replaced
    // the one in memory, when nothing can go back.
    if (!reserve_header_frame_buffers(first)) return msg_error_reading_because(path, kNotEnoughMemoryReason);
  } catch (const std::bad_alloc&) {
    return msg_error_reading_because(path, kNotEnoughMemoryReason);
  }
  if (header_has_magic(first, kOldMagic)) {
    if (load_old_dem(path) != 1) return 0;
    take_names(old_dem_header);
    return apply_old_header();
  }
  if (header_has_magic(first, kDl4Magic)) {
    if (load_dl4_dem(path) != 1) return 0;
    std::memcpy(old_dem_header, first, sizeof first);
    take_names(first);
    return apply_dl4_header();
  }
  return not_a_landscape_msg(path);
}

KeptLandscapeNames::KeptLandscapeNames() {
  std::memcpy(name, landscape_file_name, sizeof name);
  std::memcpy(path, landscape_path, sizeof path);
}

void KeptLandscapeNames::put_back() const {
  std::memcpy(landscape_file_name, name, sizeof name);
  std::memcpy(landscape_path, path, sizeof path);
}

int32_t load_landscape_dialog() {
  // The requester puts the chosen file's name and path into the buffers that name the landscape in memory (on the
  // status line and in the landscape information): a file that is not loaded leaves them naming the landscape kept.
  const KeptLandscapeNames kept;
  int32_t result = -1;
  if (file_requester("Load Dalvenor Landscape", dem_dir, dem_dir_work, landscape_file_name, "*.D4S;*.DEM",
                     landscape_path, 0) == 1) {
    cursor_wait();
    result = load_landscape(landscape_path);
    cursor_arrow();
  }
  if (result != 1 && result != 2) kept.put_back();
  return result;
}

int32_t save_session_dialog(int32_t ask) {
  ChosenSave chosen;  // the dialog offers no name
  if (file_requester("Save Session Landscape", dem_dir, dem_dir_work, chosen.name, "*.D4S", chosen.path,
                     kFileRequesterSave) != 1)
    return -1;
  add_extension(chosen.path, sizeof chosen.path, ".D4S");
  add_extension(chosen.name, sizeof chosen.name, ".D4S");
  if (file_exists(chosen.path) && confirm_replace(chosen.path) != 1) return -1;

  const bool colors_ok = derived_valid(derived_data.colors_done_step, render_settings.grid_step);
  const bool cliffs_ok = derived_valid(derived_data.cliffs_done_step, render_settings.grid_step) || terrain_settings.cliff_angle == 0;
  const bool shades_ok = derived_valid(derived_data.shades_done_step, render_settings.grid_step) && image_palette_kept() == 1;
  if (!colors_ok || !cliffs_ok || !shades_ok) {
    if (requester("Need to calculate colors/shades", "  OK  ", "Quit", Closing::kSecondAnswer) != 1) return -1;
    if (color_landscape() != 1 || color_cliffs() != 1 || shade_landscape() != 1 || make_palette() != 1) return -1;
  }
  int32_t embed = 0;
  if (any_texture_loaded()) embed = requester("Embed textures or only their names?", "Embed textures", "Names only");
  int32_t elevations = 1, terrain = 1, shadows = 1, clouds = 1;
  if (ask) {
    elevations = yes("Include elevation data?") ? 1 : 0;
    terrain = shadows = clouds = 0;
    if (elevations) {
      terrain = yes("Include terrain map?") ? 1 : 0;
      shadows = yes("Include shadow map?") ? 1 : 0;
      clouds = yes("Include cloud pattern?") ? 1 : 0;
    }
  }
  cursor_wait();
  const int32_t result = save_dl4_file(chosen.path, 1, 1, embed, elevations, terrain, shadows, clouds, 1);
  cursor_arrow();
  if (result == 1) take_saved_name(chosen);
  return result;
}

int32_t save_old_dem_dialog() {
  ChosenSave chosen;  // the dialog offers no name
  if (file_requester("Save Dalvenor Landscape", dem_dir, dem_dir_work, chosen.name, "*.DEM", chosen.path,
                     kFileRequesterSave) != 1)
    return -1;
  add_extension(chosen.name, sizeof chosen.name, ".DEM");
  add_extension(chosen.path, sizeof chosen.path, ".DEM");
  if (file_exists(chosen.path) && confirm_replace(chosen.path) != 1) return -1;
  cursor_wait();
  const int32_t result = save_old_dem(chosen.path);
  cursor_arrow();
  if (result == 1) take_saved_name(chosen);
  return result;
}
