// Script commands that save the frame buffers as image files and load image files into them.
#include "engine/script/script_arguments.h"
#include "engine/core/script_codes.h"
#include "engine/script/script_commands.h"
#include <cstring>

#include "engine/script/script_interpreter.h"
#include "engine/script/script_keywords.h"
#include "engine/files/background_image.h"
#include "engine/files/bmp_image.h"
#include "engine/files/file_messages.h"
#include "engine/files/jpeg_image.h"
#include "engine/files/pcx_image.h"
#include "engine/files/stereo_image.h"
#include "engine/files/targa.h"
#include "engine/core/settings.h"
#include "engine/raster/frame_buffers.h"
#include "engine/ui/requesters.h"

namespace {

// Each command acts only when the frame buffer it uses exists. A file that cannot be written or read is
// reported with the path, so that no failure passes as success, and the script goes on. A line that names no file
// is reported as such (the report says that no name was given) without trying one.
int32_t with_name(char* line, bool buffer_exists, int32_t (*operation)(const char*), int32_t (*report)(const char*)) {
  char name[256];
  script_read_word(line, 1, name, sizeof name);
  if (buffer_exists && (!name[0] || operation(name) != 1)) report(name);
  return 1;
}

int32_t save_with_name(char* line, bool buffer_exists, int32_t (*operation)(const char*)) {
  return with_name(line, buffer_exists, operation, msg_error_writing);
}

int32_t load_with_name(char* line, bool buffer_exists, int32_t (*operation)(const char*)) {
  return with_name(line, buffer_exists, operation, msg_error_reading);
}

int32_t load_targa_opaque(const char* name) { return targa_load_into_frame(name, kTargaOpaque); }

int32_t cmd_save_targa(int32_t, char* line) { return save_with_name(line, vidmem24.rows, targa_save_frame); }
int32_t cmd_save_bmp(int32_t, char* line) { return save_with_name(line, vidmem24.rows, bmp_save_render_image); }
int32_t cmd_save_jpg(int32_t, char* line) { return save_with_name(line, vidmem24.rows, save_jpeg_screen); }
int32_t cmd_save_pcx(int32_t, char* line) { return save_with_name(line, vidmem8.rows, save_screen_pcx); }
int32_t cmd_load_targa(int32_t, char* line) { return load_with_name(line, vidmem24.rows, load_targa_opaque); }
int32_t cmd_load_bmp(int32_t, char* line) { return load_with_name(line, vidmem24.rows, bmp_load_render_image); }
int32_t cmd_load_jpg(int32_t, char* line) { return load_with_name(line, vidmem24.rows, load_jpeg_to_screen); }

// The picture name (empty when none is given) switches the picture on when not empty. The name is kept whole,
// whatever its length: a landscape file stores it relative to its own folder when it is saved.
int32_t set_picture(char* line, char* name, int32_t* enabled) {
  char word[kScriptLineMax + 1];
  if (!script_read_word(line, 1, word, sizeof word)) return script_error(line);
  std::memcpy(name, word, std::strlen(word) + 1);
  picture_named_otherwise(name);
  *enabled = name[0] ? 1 : 0;
  return 1;
}

int32_t cmd_background_file(int32_t, char* line) {
  return set_picture(line, background_name, &render_settings.background_enabled);
}

int32_t cmd_foreground_file(int32_t, char* line) {
  return set_picture(line, foreground_name, &render_settings.foreground_enabled);
}

// The composition's result is the command's result: -1 stops the script.
int32_t cmd_load_stereo_pair(int32_t, char* line) {
  char left[256], right[256];
  script_read_word(line, 1, left, sizeof left);
  script_read_word(line, 2, right, sizeof right);
  return stereo_compose_anaglyph(left, right);
}

// Asks for both pictures; a cancelled requester stops the script. A run without windows shows no file dialog: the
// line is an error of the script, which says what to write instead, and goes on or stops as the message is answered.
int32_t cmd_load_stereo_red_blue(int32_t, char*) {
  if (!questions_answered_unattended()) return load_stereo_dialog();
  ++script_errors_shown;
  return requester(kStereoDialogsUnattended, "Continue", "Cancel", Closing::kSecondAnswer) == 1 ? 1 : -1;
}

}  // namespace

const ScriptRoutineRow script_image_routines[] = {
    {kKwSaveTarga24, cmd_save_targa},  // SaveTarga, SaveTarga24
    {kKwSaveBMP24, cmd_save_bmp},      // SaveBMP, SaveBMP24
    {kKwSaveJPG24, cmd_save_jpg},      // SaveJPG, SaveJPG24
    {kKwSavePCX, cmd_save_pcx},
    {kKwLoadTarga24, cmd_load_targa},  // LoadTarga, LoadTarga24
    {kKwLoadBMP24, cmd_load_bmp},      // LoadBMP, LoadBMP24
    {kKwLoadJPG24, cmd_load_jpg},      // LoadJPG, LoadJPG24
    {kKwBackgroundFile, cmd_background_file},
    {kKwForegroundFile, cmd_foreground_file},
    {kKwLoadStereoPair, cmd_load_stereo_pair},
    {kKwLoadStereoRedBlue, cmd_load_stereo_red_blue},
    {0, nullptr},
};
