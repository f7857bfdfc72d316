// Camera path scripts: creating, opening, adding keyframes, straight flights, preview and walkabout.
#include "engine/script/path_scripts.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/script/motion_export.h"
#include "engine/flight/path_model.h"
#include "engine/script/script_arguments.h"
#include "engine/script/script_dialog_buffers.h"
#include "engine/script/script_keywords.h"
#include "engine/files/default_dirs.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_open.h"
#include "engine/files/file_utils.h"
#include "engine/host/frontend_services.h"
#include "engine/host/host.h"
#include "engine/landscape/camera.h"
#include "engine/core/float_convert.h"
#include "engine/core/grid.h"
#include "engine/ui/engine_control.h"
#include "engine/files/file_requester.h"
#include "engine/ui/panel_input.h"
#include "engine/ui/panel_record.h"
#include "engine/core/path_names.h"
#include "engine/core/text.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"

// Creates, extends, plays and walks camera path scripts, with camera_state as the pose that they
// all share. Writers pick a name into script_path, put the two header lines down through
// create_script and finish in close_written, which is where write errors come to light. Readers
// check the first line with has_script_header, which leaves the file at the column line, before
// they take keyframes. The preview copies each keyframe into camera_state, draws it through the
// hooks and can record it as a path frame. The walkabout changes camera_state from keys and
// pointer instead and touches no script.
int32_t fly_frames_default = 100;
// Each hook is tested before it is called, so with none set a preview still steps through the
// poses and records them; it just draws nothing.
PathPreviewHooks path_preview_hooks;

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int32_t kMaxFlyFrames = 99999;

// Reads one line into buffer (at most size - 1 characters kept, the rest of a longer line skipped),
// without its line end. False at the end of the file.
bool read_line(FILE* f, char* buffer, size_t size) {
  if (!std::fgets(buffer, static_cast<int>(size), f)) return false;
  size_t len = std::strlen(buffer);
  // No line end in the buffer means a line that was too long, or the last line of a file that
  // lacks one. With a size of 128, a line of 200 characters keeps 127 and the other 73 are read
  // away, so that the next call starts on a fresh line.
  if (len > 0 && buffer[len - 1] != '\n') {
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
    }
  }
  while (len > 0 && (buffer[len - 1] == '\n' || buffer[len - 1] == '\r')) buffer[--len] = 0;
  return true;
}

// 1 when the file's first line is the script header.
bool has_script_header(FILE* f) {
  char first[128];
  if (!read_line(f, first, sizeof first)) return false;
  // The whole line must match. Since read_line drops a carriage return as well, a script with CR
  // LF line ends passes too.
  return std::strcmp(first, kPathScriptHeader) == 0;
}

// The save dialog of a new script with ".SCR" added; 1 chosen, -1 cancelled.
int32_t choose_new_script() {
  char spare[256] = "";
  if (file_requester("Script Name:", spare, script_folder, script_name, "*.SCR", script_path,
                     kFileRequesterSave) != 1)
    return -1;
  // Added before the callers look for an existing file, so that their replace question is about
  // the name that will really be written.
  add_extension(script_name, ".SCR");
  add_extension(script_path, ".SCR");
  return 1;
}

// Mode "w" empties an existing file at once, so the replace question must come before this call.
// The caller owns the returned file and ends it with close_written; the header's own write errors
// are left for that call to find.
FILE* create_script(const char* path) {
  make_path_dirs(path);
  FILE* f = open_file(path, "w");
  if (!f) return nullptr;
  std::fprintf(f, "%s\n%s\n", kPathScriptHeader, kPathScriptColumns);
  return f;
}

// Closes a script written into; false, with why noted for the message, when its data did not all reach the file.
bool close_written(FILE* f, const char* path) {
  // The error flag is read first because the stream is gone after fclose. Closing can fail by
  // itself, as it writes out what is still buffered. errno is cleared so that an older error is
  // not given as the reason, and EIO stands in when the close leaves none.
  const bool ok = !std::ferror(f);
  errno = 0;
  if (std::fclose(f) == 0 && ok) return true;
  note_file_error(path, errno != 0 ? errno : EIO, FileUse::kWrite);
  return false;
}

float clamp_coordinate(float v, float upper) {
  // Written as a negated test so that a NaN, which fails every comparison, also becomes 0 and
  // never reaches the grid index.
  if (!(v > 0.0f)) return 0.0f;
  return v > upper ? upper : v;
}

// Keeps the camera on the landscape and puts it camera_height above the ground under it.
void walk_to_ground() {
  const float max_x = std::floor(static_cast<float>(land_width) * grid_spacing_x);
  const float max_y = std::floor(static_cast<float>(land_height) * grid_spacing_y);
  camera_state.camera_x = clamp_coordinate(camera_state.camera_x, max_x);
  camera_state.camera_y = clamp_coordinate(camera_state.camera_y, max_y);
  if (!elevation_rows) return;
  // The far edge counts as on the landscape: with 100 columns of spacing 30, x may be 3000 and c
  // may be 100, so a row is read at index land_width too. The two caps below keep the division's
  // rounding from going past that.
  int32_t c = trunc_to_i32(camera_state.camera_x / grid_spacing_x), r = trunc_to_i32(camera_state.camera_y / grid_spacing_y);
  if (c > land_width) c = land_width;
  if (r > land_height) r = land_height;
  camera_state.camera_z = static_cast<float>(elevation_row(r)[c] + camera_state.camera_height);
}

}  // namespace

void reset_path_script_state() { fly_frames_default = 100; }

void script_not_a_script_message(const char* path) {
  const std::string text = format_text("\"%s\" is not a script file", visible_text(path).c_str());
  requester(text.c_str(), "  OK  ", nullptr);
}

int32_t path_script_new() {
  // A cancelled dialog gives 1 like a finished script; 0 is for a refused replacement.
  if (choose_new_script() != 1) return 1;
  if (file_exists(script_path) && confirm_replace(script_path) != 1) return 0;
  FILE* f = create_script(script_path);
  if (!f) return msg_error_opening_to_write(script_path);
  if (!close_written(f, script_path)) return msg_error_writing(script_path);
  return 1;
}

int32_t path_script_open() {
  char spare[256] = "";
  if (file_requester("Script Name:", spare, script_folder, script_name, "*.SCR", script_path, 0) != 1) return 1;
  FILE* f = open_file_to_read(script_path);
  if (!f) {
    msg_error_opening(script_path);
    return 1;
  }
  // The file is opened only for this check. path_script_add_keyframe makes the same check again
  // before it writes.
  if (!has_script_header(f)) script_not_a_script_message(script_path);
  std::fclose(f);
  return 1;
}

int32_t path_script_add_keyframe() {
  FILE* f = open_file_to_update(script_path);
  if (!f) return msg_error_opening(script_path);
  if (!has_script_header(f)) {
    std::fclose(f);
    script_not_a_script_message(script_path);
    return 0;
  }
  // A last line without its line end would run into the new keyframe: end it first.
  std::fseek(f, -1, SEEK_END);
  const int last = std::fgetc(f);
  // Besides finding the end, this seek is required: a stream open for update must be repositioned
  // between a read and a write.
  std::fseek(f, 0, SEEK_END);
  if (last != '\n') std::fputc('\n', f);
  // The pose is stored in whole units with the fractions cut off, so 12.9 is written as 12.
  std::fprintf(f, "%5d, %5d, %5d, ", trunc_to_i32(camera_state.camera_x), trunc_to_i32(camera_state.camera_y), trunc_to_i32(camera_state.camera_z));
  std::fprintf(f, "%4d, %4d, %4d,\n", trunc_to_i32(camera_state.camera_bank), trunc_to_i32(camera_state.camera_heading),
               trunc_to_i32(camera_state.camera_pitch));
  if (!close_written(f, script_path)) return msg_error_writing(script_path);
  return 1;
}

void write_straight_flight(FILE* file, int32_t frames) {
  // The steps are measured from the camera towards the target, and the angles stay the same
  // throughout. The target itself is not written: a dx of 100 in 4 frames gives offsets 0, 25, 50
  // and 75. With 0 frames the loop does not run, so nothing is divided by zero.
  const float dx = camera_state.target_x - camera_state.camera_x, dy = camera_state.target_y - camera_state.camera_y, dz = camera_state.target_z - camera_state.camera_z;
  for (int32_t i = 0; i < frames; ++i) {
    const float x = static_cast<float>(camera_state.camera_x + static_cast<double>(i) * dx / frames);
    const float y = static_cast<float>(camera_state.camera_y + static_cast<double>(i) * dy / frames);
    const float z = static_cast<float>(camera_state.camera_z + static_cast<double>(i) * dz / frames);
    std::fprintf(file, "%f, %f, %f, ", x, y, z);
    std::fprintf(file, "%f, %f, %f,\n", camera_state.camera_bank, camera_state.camera_heading, camera_state.camera_pitch);
  }
}

int32_t path_script_fly_to_target() {
  if (choose_new_script() != 1) return -1;
  if (file_exists(script_path) && confirm_replace(script_path) != 1) return 0;
  int32_t frames = fly_frames_default;
  if (value_requester("Number of frames?", "  OK  ", "Cancel", &frames, Closing::kSecondAnswer) != 1) return -1;
  cursor_wait();
  // The limited number is also what the next dialog offers: an answer of 150000 is kept as 99999.
  frames = frames < 0 ? 0 : frames > kMaxFlyFrames ? kMaxFlyFrames : frames;
  fly_frames_default = frames;
  FILE* f = create_script(script_path);
  if (!f) {
    cursor_arrow();
    return msg_error_opening_to_write(script_path);
  }
  write_straight_flight(f, frames);
  const bool ok = close_written(f, script_path);
  cursor_arrow();
  if (!ok) return msg_error_writing(script_path);
  return 1;
}

void preview_map_pixel(float x, float y, int32_t* mx, int32_t* my) {
  // The map is a square of 256 pixels with its left edge at 30 and its bottom at 280, and y grows
  // upwards. The middle of the landscape lands on (158, 152). A size of 0 counts as 1, to avoid
  // dividing by zero.
  const int32_t w = land_width > 0 ? land_width : 1, h = land_height > 0 ? land_height : 1;
  *mx = trunc_to_i32(x / grid_spacing_x * 256.0f / static_cast<float>(w) + 30.0f);
  *my = trunc_to_i32(280.0f - y / grid_spacing_y * 256.0f / static_cast<float>(h));
}

int32_t preview_path_script(int32_t fps, int32_t record) {
  char spare[256] = "";
  if (file_requester("Script Name:", spare, script_folder, script_name, "*.SCR", script_path, 0) != 1) return 0;
  const bool map_mode = requester("2D or 3D preview?", "2D", "3D") == 1;
  cursor_wait();
  FILE* f = open_file_to_read(script_path);
  if (!f) {
    cursor_arrow();
    return msg_error_opening(script_path);
  }
  if (!has_script_header(f)) {
    std::fclose(f);
    cursor_arrow();
    script_not_a_script_message(script_path);
    return 0;
  }
  char line[kScriptLineMax + 1];
  read_line(f, line, sizeof line);  // the column line
  pointer_hide();
  // Must come before the division below. A rate above 1000 gives a period of 0, which means no
  // waiting.
  if (fps <= 0) fps = 1;
  const uint32_t period = static_cast<uint32_t>(1000 / fps);
  uint32_t previous = host().tick_count();
  // Cleared so that a stop left over from earlier work does not end this playback at its first
  // poll.
  user_abort = 0;
  for (;;) {
    if (poll_user_abort() == -1) break;
    if (!map_mode) {
      // Each due time follows from the last due time, not from the clock, so delays do not add up.
      // With a period of 5 and a start at 1000, a frame that is done only at 1012 is followed by
      // ones due at 1010 and 1015 until the playback has caught up. The 2D map is drawn without
      // waiting.
      const uint32_t due = previous + period;
      const uint32_t now = host().tick_count();
      // The frame's time: slept in one piece (a wrapped tick count has no time left to wait).
      if (now < due && now >= previous) host().sleep_ms(static_cast<int32_t>(due - now));
      previous = due;
    }
    if (!read_line(f, line, sizeof line)) {
      requester("End of script.", "  OK  ", nullptr);
      break;
    }
    // Lines that do not hold numbers are passed over; a numeric line with fewer than six values
    // ends the playback.
    if (!line_is_numeric(line)) continue;
    float pose[6];
    if (script_read_keyframe(line, pose) < 6) {
      requester("Data format error!", "  OK  ", nullptr);
      break;
    }
    camera_state.camera_x = pose[0];
    camera_state.camera_y = pose[1];
    camera_state.camera_z = pose[2];
    camera_state.camera_bank = pose[3];
    camera_state.camera_heading = pose[4];
    camera_state.camera_pitch = pose[5];
    if (map_mode) {
      int32_t mx, my;
      preview_map_pixel(camera_state.camera_x, camera_state.camera_y, &mx, &my);
      if (mx > 0 && mx < kMainClientWidth && my > 0 && my < kMainClientHeight && path_preview_hooks.map_pixel)
        path_preview_hooks.map_pixel(mx, my, 0);
    } else if (path_preview_hooks.preview_draw) {
      path_preview_hooks.preview_draw(host().key_down('C') ? 1 : 0);
    }
    // append_camera_frame reads camera_state, so it must come after the pose is set. A full frame
    // array ends the playback with a message, and the frames recorded so far stay.
    if (record && append_camera_frame() == 0) {
      frames_full_message(path_frame_count);
      break;
    }
  }
  // Only the bank is levelled; position, heading and pitch stay as the last keyframe left them.
  camera_state.camera_bank = 0.0f;
  pointer_show();
  std::fclose(f);
  cursor_arrow();
  return 1;
}

namespace {
constexpr const char* kWalkStatus = "Press ESC to terminate.";
// The walk draws the quick view while it moves, and the detailed one once it has stood still this long.
constexpr uint32_t kDetailedAfterMs = 250;

// Shows the walk's status text; false when the status line's throttle dropped it (a pointer read-out drawn just
// before the click that started the walk).
bool show_walk_status() {
  // show_status gives no answer itself, so a changed time stamp is taken as the sign that the text
  // was drawn.
  const int32_t before = last_status_time;
  show_status(kWalkStatus);
  return last_status_time != before;
}
}  // namespace

int32_t walkabout(PanelRecord* panel) {
  pointer_hide();
  cursor_cross();
  // The help of the button that started the walk gives way to the walk's own text, which stays until it ends.
  panel_hover_help(panel, -1, -1);
  SetStatusLine(kWalkStatus);
  bool status_shown = show_walk_status();
  camera_state.camera_bank = 0.0f;
  camera_state.camera_pitch = 0.0f;
  walk_to_ground();
  mouse_warp_home(panel);
  // The step still to be taken, in landscape units. The next redraw uses it up and sets it back to
  // zero; otherwise the detailed redraw that follows a pause would move the camera again.
  float forward = 0.0f, side = 0.0f;
  bool redraw = true, detailed = true;
  uint32_t last_draw = host().tick_count();
  for (;;) {
    if (!status_shown) status_shown = show_walk_status();
    if (redraw) {
      // Heading 0 looks along +y and grows towards -x: a forward step of 30 adds 30 to y at
      // heading 0 and takes 30 from x at heading 90. A positive side step goes to the right of the
      // view. The cosine of the pitch shortens both, so at 60 degrees a step of 30 covers 15.
      const double h = camera_state.camera_heading * kRadiansPerDegree, p = camera_state.camera_pitch * kRadiansPerDegree;
      const double h90 = (camera_state.camera_heading + 90.0) * kRadiansPerDegree;
      camera_state.camera_x = static_cast<float>(camera_state.camera_x - std::sin(h) * forward * std::cos(p) +
                                    std::sin(h90) * side * std::cos(p));
      camera_state.camera_y = static_cast<float>(camera_state.camera_y + std::cos(h) * forward * std::cos(p) -
                                    std::cos(h90) * side * std::cos(p));
      walk_to_ground();
      if (path_preview_hooks.preview_draw) path_preview_hooks.preview_draw(detailed ? 1 : 0);
      last_draw = host().tick_count();
      redraw = false;
      forward = side = 0.0f;
    } else {
      // Nothing to draw: the walk waits for a key or a move of the pointer, or until the detailed view is due.
      const uint32_t since = host().tick_count() - last_draw;
      // The extra millisecond matches the strict comparison below: 100 ms after a draw the wait is
      // 151, which ends at 251 and so past the limit. Once the detailed view is shown there is
      // nothing to wait for but input.
      const int32_t due = detailed ? kWaitNoTimer : static_cast<int32_t>(since > kDetailedAfterMs ? 0 : kDetailedAfterMs + 1 - since);
      pointer_pause(1, true, due);
    }
    if (!detailed && host().tick_count() - last_draw > kDetailedAfterMs) {
      detailed = true;
      redraw = true;
    }
    int32_t key = host().next_key();
    // 0 means no key and must stay 0; real codes get the offset that the case labels carry, so
    // 0x4800 is matched as 0x14800.
    if (key != 0) key += 0x10000;
    int32_t mx = 0, my = 0, buttons = 0;
    mouse_relative_motion(&mx, &my, &buttons);  // buttons: 1 the left button, 2 the right one
    // Esc, the right button, or a stop asked for from outside (the program being closed) ends the walk.
    if (key == 0x1011B || buttons == 2 || user_abort != 0 || program_closing) break;
    if (key != 0) {
      bool known = true;
      float set_forward = 0.0f, set_side = 0.0f;
      switch (key) {
        case 0x14800: set_forward = 30.0f; break;
        case 0x15000: set_forward = -30.0f; break;
        case 0x14B00: camera_state.camera_heading += 1.0f; break;
        case 0x14D00: camera_state.camera_heading -= 1.0f; break;
        case 0x14F00: set_side = -30.0f; break;
        case 0x15100: set_side = 30.0f; break;
        case 0x10D2B:
        case 0x1002B:  // "+" typed as a character
        case 0x14E2B:
          // The key steps stop at 89 degrees either way, where the cosine used for walking is
          // still above zero.
          camera_state.camera_pitch = camera_state.camera_pitch + 1.0f > 89.0f ? 89.0f : camera_state.camera_pitch + 1.0f;
          break;
        case 0x10C2D:
        case 0x14A2D:
          camera_state.camera_pitch = camera_state.camera_pitch - 1.0f < -89.0f ? -89.0f : camera_state.camera_pitch - 1.0f;
          break;
        case 0x10D3D: camera_state.camera_pitch = 0.0f; break;
        default: known = false; break;
      }
      // A known key replaces the step as a whole, so one that only turns or tilts sets it to zero.
      // An unknown key causes no redraw.
      if (known) {
        forward = set_forward;
        side = set_side;
        redraw = true;
        detailed = false;
      }
    }
    // Handled after the key, so a pointer move in the same pass replaces the key's step. With the
    // left button held it shifts sideways and tilts; otherwise it walks and turns. Ten counts make
    // one degree: an mx of 50 lowers the heading by 5.
    if (mx != 0 || my != 0) {
      detailed = false;
      redraw = true;
      if (buttons == 1) {
        forward = 0.0f;
        side = static_cast<float>(mx);
        camera_state.camera_pitch += static_cast<float>(my) / 10.0f;
      } else {
        forward = static_cast<float>(-my);
        side = 0.0f;
        camera_state.camera_heading -= static_cast<float>(mx) / 10.0f;
      }
    }
  }
  if (path_preview_hooks.realize_palette) path_preview_hooks.realize_palette(panel);
  SetStatusLine("");
  status_show_landscape_name();
  cursor_arrow();
  pointer_show();
  return 1;
}
