// Colour-scheme files of both kinds and the dialogs that load and save them.
#include "engine/landfiles/color_scheme_files.h"

#include <cstring>
#include <string>

#include "engine/files/default_dirs.h"
#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_open.h"
#include "engine/files/file_utils.h"
#include "engine/files/landscape_header.h"
#include "engine/core/grid.h"
#include "engine/render/render_start.h"
#include "engine/core/settings.h"
#include "engine/files/file_requester.h"
#include "engine/core/path_names.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"
#include "engine/scene/texture_slots.h"

char scheme_file_name[256];
char scheme_path[256];

namespace {
struct DefaultColor {
  int32_t first, last;
  uint8_t red, green, blue;
};
constexpr DefaultColor kDefaults[] = {
    {56, 56, 48, 96, 48},     {57, 57, 64, 96, 48},     {58, 58, 80, 96, 64},  {59, 59, 96, 96, 64},
    {64, 67, 80, 64, 48},     {68, 71, 128, 128, 128},  {72, 75, 48, 48, 48},  {76, 76, 192, 192, 192},
    {77, 77, 255, 248, 240},  {78, 78, 240, 248, 255},  {79, 79, 128, 128, 128}, {88, 91, 48, 48, 48},
};
}  // namespace

void scheme_default_colors() {
  for (const DefaultColor& d : kDefaults) {
    for (int32_t i = d.first; i <= d.last; ++i) {
      ColorEntry& e = color_table[i];
      if (e.flag || e.red || e.green || e.blue) continue;
      e.red = d.red;
      e.green = d.green;
      e.blue = d.blue;
    }
  }
}

namespace {
// What reading the colour table of an older-format file found.
enum class OldTableRead : int32_t {
  kLoaded,
  kNotOpened,      // nothing at the path, no file there, or a file that cannot be opened
  kTooShort,       // shorter than the header that holds the table
  kCurrentFormat,  // a current-format landscape or colour-scheme file
  kOtherKind,      // no landscape file at all
};

// Reads the colour table of an older-format file into color_table (with the sky colours and the default colours
// it lacks); anything else leaves the table as it was. *size gets the bytes read of a file too short.
OldTableRead read_old_table(const char* path, size_t* size) {
  FILE* f = open_file_to_read(path);
  if (!f) return OldTableRead::kNotOpened;
  uint8_t block[kOldHeaderSize];
  const size_t n = std::fread(block, 1, sizeof block, f);
  std::fclose(f);
  *size = n;
  if (n != sizeof block) return OldTableRead::kTooShort;
  if (header_has_magic(block, kDl4Magic)) return OldTableRead::kCurrentFormat;
  if (!header_has_magic(block, kOldMagic)) return OldTableRead::kOtherKind;
  std::memcpy(color_table, block + 1024, sizeof color_table);
  scheme_sky_colors();
  scheme_default_colors();
  return OldTableRead::kLoaded;
}

constexpr char kOnlyOlderFiles[] =
    "a script takes colour tables only from older-format landscape files (\"Dalve DEM File\").";
}  // namespace

int32_t load_scheme_old(const char* path) {
  size_t size = 0;
  return read_old_table(path, &size) == OldTableRead::kLoaded ? 1 : 0;
}

int32_t load_color_map(const char* path) {
  size_t size = 0;
  switch (read_old_table(path, &size)) {
    case OldTableRead::kLoaded:
      return 1;
    case OldTableRead::kNotOpened:
      // Why, as the opening noted it: nothing there, a folder, a pipe, a file that may not be read, a folder of its
      // path that may not be looked into, a file where a folder should be, links that loop, ...
      return msg_error_opening(path);
    case OldTableRead::kTooShort: {
      const std::string why = "It is too short to hold a colour table: " + std::to_string(size) +
                              " bytes, where an older-format landscape file has its colour table within its first " +
                              std::to_string(kOldHeaderSize) + ".";
      return msg_error_reading_because(path, why.c_str());
    }
    case OldTableRead::kCurrentFormat:
      return msg_error_reading_because(
          path, (std::string("It is a current-format landscape or colour-scheme file: ") + kOnlyOlderFiles).c_str());
    case OldTableRead::kOtherKind:
      break;
  }
  return msg_error_reading_because(path, (std::string("It is not a landscape file: ") + kOnlyOlderFiles).c_str());
}

int32_t load_scheme_file(const char* path) {
  if (load_scheme_old(path) == 1) return 1;
  const float sx = grid_spacing_x, sy = grid_spacing_y, sz = grid_spacing_z;
  const int32_t result = load_dl4_dem(path);
  grid_spacing_x = sx;
  grid_spacing_y = sy;
  grid_spacing_z = sz;
  return result;
}

int32_t load_scheme_dialog() {
  if (file_requester("Load Dalvenor Color Scheme", scheme_dir, scheme_dir_work, scheme_file_name, "*.SCM",
                     scheme_path, 0) != 1)
    return -1;
  cursor_wait();
  const int32_t result = load_scheme_file(scheme_path);
  cursor_arrow();
  return result;
}

int32_t save_scheme_dialog() {
  scheme_file_name[0] = 0;
  if (file_requester("Save Dalvenor Color Scheme", scheme_dir, scheme_dir_work, scheme_file_name, "*.SCM",
                     scheme_path, kFileRequesterSave) != 1)
    return -1;
  add_extension(scheme_file_name, sizeof scheme_file_name, ".SCM");
  add_extension(scheme_path, sizeof scheme_path, ".SCM");
  if (file_exists(scheme_path) && confirm_replace(scheme_path) != 1) return -1;
  int32_t embed = 0;
  for (const TextureSlot& s : texture_slots) {
    if (!s.loaded) continue;
    embed = requester("Embed textures or only their names?", "Embed textures", "Names only");
    break;
  }
  cursor_wait();
  const int32_t result = save_dl4_file(scheme_path, 0, 1, embed, 0, 0, 0, 0, 0);
  cursor_arrow();
  return result;
}
