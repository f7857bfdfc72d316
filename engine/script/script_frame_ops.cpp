// Frame work of the script runner: derived data, render with background and foreground, preview and writers.
#include "engine/script/script_frame_ops.h"

#include <cstdio>
#include <new>
#include <string>

#include "engine/script/animation_file.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_runner.h"
#include "engine/files/background_image.h"
#include "engine/files/bmp_image.h"
#include "engine/files/file_messages.h"
#include "engine/files/jpeg_image.h"
#include "engine/files/pcx_image.h"
#include "engine/files/targa.h"
#include "engine/host/host.h"
#include "engine/landscape/camera.h"
#include "engine/landscape/color_landscape.h"
#include "engine/render/render_start.h"
#include "engine/core/settings.h"
#include "engine/core/text.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/panel_hooks.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"
#include "engine/raster/frame_buffers.h"
#include "engine/render/lighting.h"
#include "engine/render/palette_predict.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_result.h"
#include "engine/raster/view_transform.h"

namespace {

// A frame that was not written: the series writers show no message of their own.
int32_t report_not_written(const char* name) {
  msg_error_writing(name);
  return 0;
}

int32_t write_series_frame(int32_t kind, const char* name) {
  switch (kind) {
    case kOutputPcxSeries: return save_screen_pcx(name);
    case kOutputTargaSeries: return targa_save_frame(name);
    case kOutputJpegSeries: return save_jpeg_screen(name);
    default: return bmp_save_render_image(name);
  }
}

}  // namespace

namespace {
// A background or foreground picture that cannot be read: named by a landscape file, a file error naming the
// landscape and the picture; set by the script, a script error naming the keyword and the file (whole, as the file
// messages show it); each with why on the line below, as the file messages say it. Switched on with no name at all, a
// script error saying so. "Continue" renders the frame without it, "Cancel" stops the script (-1).
int32_t picture_unreadable(const char* keyword, const char* what, const char* name) {
  const std::string landscape = landscape_naming_picture(name);
  std::string text;
  if (!name[0]) {
    ++script_errors_shown;
    text = std::string("Script error: the ") + what + " picture is on, but no file name was given (" + keyword + ")";
  } else if (landscape.empty()) {
    ++script_errors_shown;
    text = std::string("Script error: ") + visible_text(keyword) + " " + visible_text(path_for_message(name)) +
           ": the picture cannot be read.";
  } else {
    ++file_errors_shown;
    text = "Landscape \"" + visible_text(landscape) + "\" names the " + what + " picture \"" + visible_text(name) +
           "\", which cannot be read.";
  }
  if (name[0]) {
    text += '\n';
    text += reading_failure_reason(name);
  }
  return requester(text.c_str(), "Continue", "Cancel", Closing::kSecondAnswer) == 1 ? 1 : -1;
}
}  // namespace

int32_t script_frame_prepare() {
  render_settings.grid_step = 1;
  scheme_sky_colors();
  set_flat_intensity();
  build_strata_bands();
  compute_altitude_quartiles();
  const int32_t prepared = prepare_render();
  if (prepared == kRenderFailed) return kRenderFailed;
  return prepared == 1 ? 1 : -1;
}

int32_t script_frame_render(int32_t frame, int32_t count) {
  if (!render_settings.sky_enabled || !render_settings.horizon_enabled) clear_frame_buffers();
  reset_palette();
  set_view_matrix(camera_state.camera_bank, camera_state.camera_heading, camera_state.camera_pitch);
  if (render_settings.background_enabled && load_background_image() != 1 &&
      picture_unreadable("BackgroundFile", "background", background_name) == -1)
    return -1;
  const int32_t rr = render_frame(frame, count);
  if (rr == 1 && render_settings.foreground_enabled && load_foreground_image() != 1 &&
      picture_unreadable("ForegroundFile", "foreground", foreground_name) == -1)
    return -1;
  if ((render_settings.background_enabled || render_settings.foreground_enabled) && vidmem24.rows && vidmem8.rows) convert_vidmem24_to_8();
  return rr;
}

void script_frame_show() {
  // Showing the frame costs only the showing when memory runs out for it: the frame is rendered and is written all
  // the same. Without windows nobody would see it; at the windows the user is told why the preview did not change.
  try {
    show_image_in_preview();
  } catch (const std::bad_alloc&) {
    if (!questions_answered_unattended()) report_out_of_memory("showing the frame in the Preview");
  }
}

void script_frame_status(const char* text) { show_status(text); }

int32_t script_frame_write(int32_t kind, const char* base_name, int32_t frame) {
  switch (kind) {
    case kOutputPcxSeries:
    case kOutputTargaSeries:
    case kOutputJpegSeries:
    case kOutputBmpSeries: {
      if (!format_frame_file_name(kind, base_name, frame, frame_file_name, sizeof frame_file_name)) {
        // The base name leaves no room for the frame number and extension.
        char number[16];
        std::snprintf(number, sizeof number, "%05d", frame);
        return report_not_written((std::string(base_name ? base_name : "") + number).c_str());
      }
      if (write_series_frame(kind, frame_file_name) == 1) return 1;
      return report_not_written(frame_file_name);
    }
    case kOutputFrameSequence:
    case kOutputFlc:
      if (!base_name || !base_name[0]) return 0;  // no file named: the caller has said it needs a name
      std::snprintf(frame_file_name, sizeof frame_file_name, "%s", base_name);
      return animation_file_write(kind, frame_file_name, frame);
    case kOutputAvi:
    case kOutputMpeg:
      if (!base_name || !base_name[0]) return 0;
      return animation_file_write(kind, base_name, frame);
    default:
      return 1;  // any other kind writes nothing
  }
}
