// The Targa commands: choose a file, confirm replacing, and save or load the frame or the ground colours.
#include "engine/files/default_dirs.h"
#include "engine/files/file_requester.h"
#include "engine/files/save_dialog.h"
#include "engine/files/targa.h"
#include "engine/host/host.h"
#include "engine/landscape/color_landscape.h"
#include "engine/core/settings.h"
#include "engine/core/path_names.h"
#include "engine/core/text.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"
#include "engine/raster/frame_buffers.h"

namespace {

// Asks for a Targa path into targa_path (and its file part into targa_name); 1 chosen, -1 cancelled.
int32_t choose_targa(const char* title, const char* folder, int32_t save) {
  // Both globals are emptied first, so a cancelled choice leaves no earlier file's path or name
  // behind.
  targa_name[0] = '\0';
  targa_path[0] = '\0';
  HostFileChoice choice{title, folder, "", "*.TGA", save};
  char chosen[kPathBufferSize] = "";
  if (choose_host_file(choice, chosen, sizeof chosen) != 1) return -1;
  copy_text(targa_path, chosen, sizeof targa_path);
  char folder_part[kPathBufferSize] = "";
  // split_path works on targa_name in place, so the whole path goes in first; the folder it cuts
  // off is not used further.
  copy_text(targa_name, chosen, sizeof targa_name);
  split_path(folder_part, sizeof folder_part, targa_name);
  // Loading skips this question, because && stops at a zero save.
  if (save && confirm_save_name(targa_path, targa_name, ".TGA") != 1) return -1;
  return 1;
}

}  // namespace

int32_t save_targa_dialog() {
  if (choose_targa("Save Targa file", targa_dir, 1) != 1) return -1;
  show_status("Save Targa");
  cursor_wait();
  const int32_t result = targa_save_frame(targa_path);
  cursor_arrow();
  return result;
}

int32_t load_targa_dialog() {
  if (choose_targa("Load Targa file", targa_dir, 0) != 1) return -1;
  show_status("Load Targa");
  cursor_wait();
  clear_vidmem24();
  const int32_t result = targa_load_into_frame(targa_path, kTargaOpaque);
  // The reader fills targa_header before it decodes any pixels, so after a failure it may describe
  // a refused file; the sizes are taken from it only on success. They are the file's own: a
  // picture 3000 wide in a frame 1000 wide still gives 3000.
  if (result == 1) {
    loaded_image_width = targa_header.width;
    loaded_image_height = targa_header.height;
    loaded_image_bits = targa_header.bits_per_pixel;
  } else {
    loaded_image_width = loaded_image_height = loaded_image_bits = 0;
  }
  cursor_arrow();
  return result;
}

int32_t save_texture_map_dialog() {
  if (choose_targa("Save Texture Map (Targa)", texture_map_dir, 1) != 1) return -1;
  // A done step of 2 or more in either pass makes both run again at grid step 1; with 1 and 1 the
  // question is skipped and saving starts at once.
  if (derived_data.colors_done_step >= 2 || derived_data.cliffs_done_step >= 2) {
    if (requester("Need to calculate colors first!", "  OK  ", "Quit", Closing::kSecondAnswer) != 1) return -1;
    const int32_t saved_step = render_settings.grid_step;
    render_settings.grid_step = 1;
    int32_t ok = color_landscape();
    // Cliffs are coloured only once the landscape pass has returned 1.
    if (ok == 1) ok = color_cliffs();
    // The user's step is put back before the result is tested, so a failed or stopped calculation
    // cannot leave it at 1.
    render_settings.grid_step = saved_step;
    if (ok != 1) return -1;
  }
  show_status("Save Texture Map");
  cursor_wait();
  const int32_t result = texture_map_save_targa(targa_path);
  cursor_arrow();
  return result;
}
