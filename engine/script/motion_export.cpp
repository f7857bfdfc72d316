// The motion script export, recording camera poses as frames, and importing a camera path script.
#include "engine/script/motion_export.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/flight/path_model.h"
#include "engine/script/path_scripts.h"
#include "engine/script/script_dialog_buffers.h"
#include "engine/files/default_dirs.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_utils.h"
#include "engine/files/safe_write.h"
#include "engine/landscape/camera.h"
#include "engine/core/text.h"
#include "engine/files/file_requester.h"

namespace {

// Carries camera poses between the path_frames array and script text. The export folds the angles
// of each frame, builds the whole text in memory and passes it to one SafeWrite, which is
// committed only after the bytes were taken. In the other direction append_camera_frame copies
// camera_state into the next free frame. The import depends on that: the playback it starts sets
// camera_state from a script line and then appends it.
float fold(float a) {
  // One turn at most is added or taken off: 190 becomes -170 and -200 becomes 160, while exactly
  // 180 or -180 stays.
  if (a > 180.0f) return a - 360.0f;
  if (a < -180.0f) return a + 360.0f;
  return a;
}

}  // namespace

int32_t export_motion_script(const char* path) {
  SafeWrite w;
  if (!safe_write_open(&w, path)) {
    path_message(format_text("Error opening motion file %s", visible_text(path).c_str()).c_str());
    return 0;
  }
  std::string text;
  text.reserve(80 * static_cast<size_t>(path_frame_count + 2));
  text += kPathScriptHeader;
  text += '\n';
  text += kPathScriptColumns;
  text += '\n';
  char line[256];
  for (int32_t i = 0; path_frames && i < path_frame_count; ++i) {
    PathFrame& f = path_frames[i];
    f.bank = fold(f.bank);
    f.heading = fold(f.heading);
    f.pitch = fold(f.pitch);
    int len = std::snprintf(line, sizeof line, "%9.2f, %9.2f, %9.2f, %9.2f, %9.2f, %9.2f, ", f.x, f.y, f.altitude,
                            f.bank, f.heading, f.pitch);
    // The first frame has no predecessor and so no delta. For the others it is the straight
    // distance from the frame before: moves of 3, 4 and 0 give (5.00).
    if (i > 0) {
      const PathFrame& p = path_frames[i - 1];
      const double dx = static_cast<double>(f.x) - p.x, dy = static_cast<double>(f.y) - p.y,
                   dz = static_cast<double>(f.altitude) - p.altitude;
      len += std::snprintf(line + len, sizeof line - static_cast<size_t>(len), " (%0.2f)",
                           std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    // snprintf returns the length it wanted, not what fitted, so the count is capped at the 255
    // characters the buffer can hold.
    text.append(line, static_cast<size_t>(len < static_cast<int>(sizeof line) ? len : sizeof line - 1));
    text += '\n';
  }
  if (!safe_write_bytes(&w, text.data(), text.size())) {
    safe_write_abort(&w);
    msg_error_writing(path);
    return 0;
  }
  if (!safe_write_commit(&w)) {
    msg_error_writing(path);
    return 0;
  }
  return 1;
}

void export_motion_dialog() {
  char spare[256] = "";
  if (file_requester("Save Script name:", spare, script_folder, script_name, "*.SCR", script_path,
                     kFileRequesterSave) != 1)
    return;
  if (file_exists(script_path) && confirm_replace(script_path) != 1) return;
  export_motion_script(script_path);
}

int32_t append_camera_frame() {
  if (!path_frames || path_frame_count >= path_frame_capacity) return 0;
  PathFrame& f = path_frames[path_frame_count];
  f.x = camera_state.camera_x;
  f.y = camera_state.camera_y;
  f.altitude = camera_state.camera_z;
  f.bank = camera_state.camera_bank;
  f.heading = camera_state.camera_heading;
  f.pitch = camera_state.camera_pitch;
  ++path_frame_count;
  return 1;
}

int32_t import_script_path() {
  clear_path();
  // At 200 frames a second a 3D playback waits at most 5 ms for each line.
  preview_path_script(200, 1);
  return 1;
}
