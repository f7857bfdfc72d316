// Storage of the default folder pairs and their setters.
#include "engine/files/default_dirs.h"

#include <cstdio>
#include <cstring>

#include "engine/core/text.h"
#include "engine/files/file_utils.h"
#include "engine/core/path_names.h"

// Holds the program's folder names in global 256-byte buffers, mostly in pairs that receive the
// same text, and fills them along three paths. The setters go through set_pair, which cuts an
// overlong folder and adds a closing backslash. The finders go through find_pair, which changes a
// pair only when the folder is found on the disk and stores the name found there.
// reset_default_dirs goes through put_pair and restores the start texts, so a finder or setter has
// to run after it to have a lasting effect. The buffers are plain shared state without locking,
// and callers hold pointers straight into them.
char program_dir[kDirBufferSize];
char startup_dir[kDirBufferSize];
char dem_dir[kDirBufferSize], dem_dir_work[kDirBufferSize];
char scheme_dir[kDirBufferSize], scheme_dir_work[kDirBufferSize];
char binary_dir[kDirBufferSize], binary_dir_work[kDirBufferSize];
char palette_dir[kDirBufferSize], palette_dir_default[kDirBufferSize];
char pcx_dir[kDirBufferSize], pcx_dir_default[kDirBufferSize];
char targa_dir[kDirBufferSize], targa_dir_default[kDirBufferSize];
char bmp_dir[kDirBufferSize], bmp_dir_default[kDirBufferSize];
char jpeg_dir[kDirBufferSize], jpeg_dir_default[kDirBufferSize];
// These start texts are relative and have no closing backslash. They are repeated in
// reset_default_dirs, so a change here must be made there too or a reset will bring back the old
// folder.
char background_dir[kDirBufferSize] = "TEXTURE\\BackGr", background_dir_default[kDirBufferSize] = "TEXTURE\\BackGr";
char foreground_dir[kDirBufferSize] = "TEXTURE\\ForeGr", foreground_dir_default[kDirBufferSize] = "TEXTURE\\ForeGr";
char stereo_dir[kDirBufferSize], stereo_dir_default[kDirBufferSize];
char cloud_dir[kDirBufferSize], cloud_dir_default[kDirBufferSize];
char script_dir[kDirBufferSize], script_folder[kDirBufferSize];
char anim_dir[kDirBufferSize], anim_folder[kDirBufferSize];
char batch_dir[kDirBufferSize], batch_folder[kDirBufferSize];
char iq_dir[kDirBufferSize] = "iq\\", iq_folder[kDirBufferSize] = "iq\\";
char ground_texture_dir[kDirBufferSize], ground_texture_dir_default[kDirBufferSize];
char house_texture_dir[kDirBufferSize] = "TEXTURE\\HOUSE", house_texture_dir_default[kDirBufferSize] = "TEXTURE\\HOUSE";
char tree_texture_dir[kDirBufferSize], tree_texture_dir_default[kDirBufferSize];
char sky_texture_dir[kDirBufferSize], sky_texture_dir_default[kDirBufferSize];
char water_texture_dir[kDirBufferSize], water_texture_dir_default[kDirBufferSize];

namespace {
// Copies the folder (cut to the buffer) and appends the backslash when it is due and fits.
void set_one(char* buffer, const char* folder) {
  // Clearing comes first because strncpy writes no terminator when the source fills its limit;
  // byte 255 stays zero from here. It also means that the folder passed in must not point into the
  // buffer being set, since its text would be gone before the copy.
  std::memset(buffer, 0, kDirBufferSize);
  // A null folder counts as an empty one. Of a 300-character folder the first 255 characters are
  // kept, which leaves no room for a closing backslash.
  std::strncpy(buffer, folder ? folder : "", kDirBufferSize - 1);
  append_backslash(buffer, kDirBufferSize);
}

// Both copies are made from the caller's text, not one from the other, so the folder must lie
// outside both buffers of the pair.
void set_pair(char* requester_folder, char* spare, const char* folder) {
  set_one(requester_folder, folder);
  set_one(spare, folder);
}

// Sets the pair to base + sub when that folder exists, whatever the letter case of its name; the folder, or null.
// The pair takes the name as it is on the disk ("jpg" for "JPG"), so that the file dialogs open in that folder.
const char* find_pair(char* requester_folder, char* spare, const char* base, const char* sub) {
  char candidate[kDirBufferSize];
  // No separator is put between the parts: base "C:\APP\" and sub "JPG" give "C:\APP\JPG", but
  // "C:\APP" would give "C:\APPJPG". A null base leaves sub relative.
  const int n = std::snprintf(candidate, sizeof candidate, "%s%s", base ? base : "", sub);
  // snprintf returns the length the whole text needs, so 256 or more means it was cut. Such a path
  // is refused, as the shortened name could match a different folder.
  if (n < 0 || static_cast<size_t>(n) >= sizeof candidate) return nullptr;
  char real[kDirBufferSize];
  // The result goes into a local buffer first, so a failed search leaves the pair with its earlier
  // folder.
  if (!find_existing_path(candidate, real, sizeof real)) return nullptr;
  const size_t length = std::strlen(real);
  // The count includes the terminator, and real is as large as the pair's buffers, so the copy
  // fits. Bytes after the terminator may still hold the end of a longer earlier name.
  std::memcpy(requester_folder, real, length + 1);
  std::memcpy(spare, real, length + 1);
  // The caller gets the global buffer itself, not a copy, so a later setter or reset changes the
  // text behind this pointer.
  return requester_folder;
}

// Unlike set_pair, this adds no backslash: "TEXTURE\HOUSE" is stored as it stands, matching the
// buffer's initial value.
void put_pair(char* a, char* b, const char* value) {
  std::memset(a, 0, kDirBufferSize);
  std::memset(b, 0, kDirBufferSize);
  copy_text(a, value, kDirBufferSize);
  copy_text(b, value, kDirBufferSize);
}
}  // namespace

// The requester's buffer is passed first, and for this kind that is the _work member. Script, anim
// and batch pass their _folder member first, the other kinds their _dir member.
void set_default_dir_dem(const char* folder) { set_pair(dem_dir_work, dem_dir, folder); }
void set_default_dir_scheme(const char* folder) { set_pair(scheme_dir_work, scheme_dir, folder); }
void set_default_dir_binary(const char* folder) { set_pair(binary_dir_work, binary_dir, folder); }
void set_default_dir_palette(const char* folder) { set_pair(palette_dir, palette_dir_default, folder); }
void set_default_dir_pcx(const char* folder) { set_pair(pcx_dir, pcx_dir_default, folder); }
void set_default_dir_targa(const char* folder) { set_pair(targa_dir, targa_dir_default, folder); }
void set_default_dir_bmp(const char* folder) { set_pair(bmp_dir, bmp_dir_default, folder); }
void set_default_dir_jpg(const char* folder) { set_pair(jpeg_dir, jpeg_dir_default, folder); }
void set_default_dir_background(const char* folder) { set_pair(background_dir, background_dir_default, folder); }
void set_default_dir_foreground(const char* folder) { set_pair(foreground_dir, foreground_dir_default, folder); }
void set_default_dir_stereo(const char* folder) { set_pair(stereo_dir, stereo_dir_default, folder); }
void set_cloud_directory(const char* folder) { set_pair(cloud_dir, cloud_dir_default, folder); }
void set_default_dir_script(const char* folder) { set_pair(script_folder, script_dir, folder); }
void set_default_dir_anim(const char* folder) { set_pair(anim_folder, anim_dir, folder); }
void set_default_dir_batch(const char* folder) { set_pair(batch_folder, batch_dir, folder); }
void set_default_dir_iq(const char* folder) { set_pair(iq_dir, iq_folder, folder); }
void set_default_dir_ground_texture(const char* folder) {
  set_pair(ground_texture_dir, ground_texture_dir_default, folder);
}
void set_house_texture_directory(const char* folder) { set_pair(house_texture_dir, house_texture_dir_default, folder); }
void set_tree_texture_dir(const char* folder) { set_pair(tree_texture_dir, tree_texture_dir_default, folder); }
void set_default_dir_sky_texture(const char* folder) { set_pair(sky_texture_dir, sky_texture_dir_default, folder); }
void set_water_texture_dir(const char* folder) { set_pair(water_texture_dir, water_texture_dir_default, folder); }

// The result is dropped: without a JPG folder the pair simply keeps what it held.
void init_jpeg_dir(const char* program_folder) { find_pair(jpeg_dir, jpeg_dir_default, program_folder, "JPG"); }
const char* find_ground_texture_dir(const char* base) {
  return find_pair(ground_texture_dir, ground_texture_dir_default, base, "TEXTURE\\GROUND");
}
const char* find_house_texture_dir(const char* base) {
  return find_pair(house_texture_dir, house_texture_dir_default, base, "TEXTURE\\HOUSE");
}
const char* find_tree_texture_dir(const char* base) {
  return find_pair(tree_texture_dir, tree_texture_dir_default, base, "TEXTURE\\TREE");
}
const char* find_sky_texture_dir(const char* base) {
  return find_pair(sky_texture_dir, sky_texture_dir_default, base, "TEXTURE\\SKY");
}
const char* init_water_texture_dir(const char* base) {
  return find_pair(water_texture_dir, water_texture_dir_default, base, "TEXTURE\\WATER");
}

// The two searches are independent, so one folder may be found while the other pair keeps its
// earlier text, such as the relative start folder.
void find_picture_texture_dirs(const char* base) {
  find_pair(background_dir, background_dir_default, base, "TEXTURE\\BackGr");
  find_pair(foreground_dir, foreground_dir_default, base, "TEXTURE\\ForeGr");
}

// Each pair gets the text its definition starts with, empty where there is no initializer. A new
// pair needs a line here as well, or its folder would survive a reset.
void reset_default_dirs() {
  std::memset(program_dir, 0, kDirBufferSize);
  std::memset(startup_dir, 0, kDirBufferSize);
  put_pair(dem_dir, dem_dir_work, "");
  put_pair(scheme_dir, scheme_dir_work, "");
  put_pair(binary_dir, binary_dir_work, "");
  put_pair(palette_dir, palette_dir_default, "");
  put_pair(pcx_dir, pcx_dir_default, "");
  put_pair(targa_dir, targa_dir_default, "");
  put_pair(bmp_dir, bmp_dir_default, "");
  put_pair(jpeg_dir, jpeg_dir_default, "");
  put_pair(background_dir, background_dir_default, "TEXTURE\\BackGr");
  put_pair(foreground_dir, foreground_dir_default, "TEXTURE\\ForeGr");
  put_pair(stereo_dir, stereo_dir_default, "");
  put_pair(cloud_dir, cloud_dir_default, "");
  put_pair(script_dir, script_folder, "");
  put_pair(anim_dir, anim_folder, "");
  put_pair(batch_dir, batch_folder, "");
  put_pair(iq_dir, iq_folder, "iq\\");
  put_pair(ground_texture_dir, ground_texture_dir_default, "");
  put_pair(house_texture_dir, house_texture_dir_default, "TEXTURE\\HOUSE");
  put_pair(tree_texture_dir, tree_texture_dir_default, "");
  put_pair(sky_texture_dir, sky_texture_dir_default, "");
  put_pair(water_texture_dir, water_texture_dir_default, "");
}
