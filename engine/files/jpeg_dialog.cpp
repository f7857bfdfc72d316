// The JPEG save and load commands: file requester, replace confirmation, quality prompt and status line.
#include "engine/files/default_dirs.h"
#include "engine/files/jpeg_codec.h"
#include "engine/files/jpeg_image.h"
#include "engine/files/targa.h"
#include "engine/files/file_requester.h"
#include "engine/files/save_dialog.h"
#include "engine/core/path_names.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"

char jpeg_name[256];
char jpeg_path[256];

int32_t save_jpeg_dialog() {
  if (save_file_dialog("Save JPEG file", jpeg_dir_default, jpeg_dir, jpeg_name, jpeg_path, ".JPG") != 1) return -1;
  // Esc or a close of the quality box cancels the save: nothing is written, nothing is said.
  if (value_requester("Select JPEG quality (25-100):", "  OK  ", nullptr, &jpeg_quality, Closing::kCancel) < 0)
    return -1;
  jpeg_quality = clamp_jpeg_quality(jpeg_quality);
  show_status("Save JPEG");
  return save_jpeg_screen(jpeg_path);  // wait pointer inside
}

int32_t load_jpeg_dialog() {
  if (file_requester("Load JPEG file", jpeg_dir_default, jpeg_dir, jpeg_name, "*.JPG", jpeg_path, 0) != 1) return -1;
  show_status("Load JPEG");
  const int32_t result = load_jpeg_to_screen(jpeg_path);  // wait pointer and clearing inside
  if (result == 1) {
    loaded_image_width = jpeg_last_width;
    loaded_image_height = jpeg_last_height;
    loaded_image_bits = 24;
  } else {
    loaded_image_width = loaded_image_height = loaded_image_bits = 0;
  }
  return result;
}
