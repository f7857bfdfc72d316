// Script commands that set the default folder of each file kind ("DefaultDir" keywords).
#include "engine/core/script_codes.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_interpreter.h"
#include "engine/files/default_dirs.h"

namespace {

using FolderSetter = void (*)(const char*);

// Links a keyword code to the setter that takes its folder, so a new folder kind needs a row here
// and no new routine.
struct FolderKeyword {
  int32_t code;
  FolderSetter setter;
};

// The colour map and scheme keywords share one setter, so the later of the two in a script decides
// the folder for both. A code listed here also needs a row in script_folder_routines, or
// cmd_default_dir is not reached for it.
constexpr FolderKeyword kFolders[] = {
    {kKwDefaultDirDEM, set_default_dir_dem},
    {kKwDefaultDirCMap, set_default_dir_scheme},
    {kKwDefaultDirScheme, set_default_dir_scheme},
    {kKwDefaultDirCloud, set_cloud_directory},
    {kKwDefaultDirBinary, set_default_dir_binary},
    {kKwDefaultDirPalette, set_default_dir_palette},
    {kKwDefaultDirPCX, set_default_dir_pcx},
    {kKwDefaultDirTarga24, set_default_dir_targa},
    {kKwDefaultDirBMP24, set_default_dir_bmp},
    {kKwDefaultDirJPG24, set_default_dir_jpg},
    {kKwDefaultDirScript, set_default_dir_script},
    {kKwDefaultDirAnim, set_default_dir_anim},
    {kKwDefaultDirForeground, set_default_dir_foreground},
    {kKwDefaultDirBackground, set_default_dir_background},
    {kKwDefaultDirStereo, set_default_dir_stereo},
    {kKwDefaultDirIQ, set_default_dir_iq},
    {kKwDefaultDirBatch, set_default_dir_batch},
};

// The folder is the whole rest of the line after the keyword, blanks included.
int32_t cmd_default_dir(int32_t code, char* line) {
  const char* folder = skip_first_word(line);
  for (const FolderKeyword& k : kFolders) {
    // The search does not stop at a match, so each row with this code has its setter called; a
    // code without a row sets nothing and the command still returns 1.
    if (k.code == code) k.setter(folder);
  }
  return 1;
}

// One folder for all five texture kinds, in the order ground, tree, house, sky, water.
int32_t cmd_default_dir_texture(int32_t, char* line) {
  // The text is cut from the line once and the same pointer goes to all five setters, so this
  // keyword cannot give the texture kinds different folders.
  const char* folder = skip_first_word(line);
  set_default_dir_ground_texture(folder);
  set_tree_texture_dir(folder);
  set_house_texture_directory(folder);
  set_default_dir_sky_texture(folder);
  set_water_texture_dir(folder);
  return 1;
}

}  // namespace

// The row with code 0 and no routine ends the table, so new rows go above it. The texture keyword
// has its own routine because it has no single setter to look up in kFolders.
const ScriptRoutineRow script_folder_routines[] = {
    {kKwDefaultDirDEM, cmd_default_dir},
    {kKwDefaultDirCMap, cmd_default_dir},
    {kKwDefaultDirScheme, cmd_default_dir},
    {kKwDefaultDirCloud, cmd_default_dir},
    {kKwDefaultDirBinary, cmd_default_dir},
    {kKwDefaultDirPalette, cmd_default_dir},
    {kKwDefaultDirPCX, cmd_default_dir},
    {kKwDefaultDirTarga24, cmd_default_dir},  // DefaultDirTarga, DefaultDirTarga24
    {kKwDefaultDirBMP24, cmd_default_dir},    // DefaultDirBMP, DefaultDirBMP24
    {kKwDefaultDirJPG24, cmd_default_dir},    // DefaultDirJPG, DefaultDirJPG24
    {kKwDefaultDirScript, cmd_default_dir},
    {kKwDefaultDirAnim, cmd_default_dir},
    {kKwDefaultDirForeground, cmd_default_dir},
    {kKwDefaultDirBackground, cmd_default_dir},
    {kKwDefaultDirStereo, cmd_default_dir},
    {kKwDefaultDirIQ, cmd_default_dir},
    {kKwDefaultDirBatch, cmd_default_dir},
    {kKwDefaultDirTexture, cmd_default_dir_texture},
    {0, nullptr},
};
