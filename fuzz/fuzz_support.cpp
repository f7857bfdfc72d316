// The fuzz targets' quiet host, one-time engine start-up, scratch input file and small frame.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/app/engine_init.h"
#include "engine/app/engine_state.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/host/system_host.h"
#include "engine/raster/frame_buffers.h"
#include "engine/render/render_frame.h"
#include "engine/scene/texture_slots.h"
#include "engine/ui/engine_control.h"

namespace {
// Unattended like the program, but silent: questions take their first button, nothing is printed.
class QuietHost : public SystemHost {
 public:
  int ask_yes_no(const char*, const char*, const char*, bool) override { return 1; }
  int ask_value(const char*, const char*, const char*, int32_t*, bool) override { return 1; }
  void set_status_line(const char*) override {}
  void status_strip(const char*) override {}
  void progress_strip(const char*, int32_t) override {}
  // The right button goes down once a frame's time is up, as a user stops a render.
  int32_t pointer_buttons() override {
    return stop_at_tick != 0 && static_cast<int32_t>(tick_count() - stop_at_tick) >= 0 ? kHostButtonRight : 0;
  }
  uint32_t stop_at_tick = 0;  // 0: no frame is being timed
};
QuietHost quiet_host;
}  // namespace

void fuzz_init_once() {
  static bool done = false;
  if (done) return;
  done = true;
  set_host(&quiet_host);
  engine_init();
  set_image_size(64, 48);
}

void fuzz_fresh_state() {
  reset_engine_state();  // the colour table and the class attributes too
  texture_slots_free_all();
  set_landscape_size(66, 66);
  clear_colors();
  clear_shades();
  for (int32_t r = 0; r < grid_height; ++r)
    for (int32_t c = 0; c < grid_width; ++c) elevation_row(r)[c] = static_cast<int16_t>((r * 37 + c * 11) % 900 - 100);
  mark_derived_stale();
  set_image_size(64, 48);
}

const char* fuzz_input_file(const uint8_t* data, size_t size, const char* extension) {
  static std::string path;
  path = "/tmp/dalvenor_fuzz_" + std::to_string(::getpid()) + extension;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return path.c_str();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path.c_str();
}

void fuzz_render_frame() {
  constexpr uint32_t kFrameMilliseconds = 2000;
  set_image_size(32, 24);
  user_abort = 0;
  quiet_host.stop_at_tick = quiet_host.tick_count() + kFrameMilliseconds;
  if (quiet_host.stop_at_tick == 0) quiet_host.stop_at_tick = 1;
  render_frame(0, 1);
  quiet_host.stop_at_tick = 0;
  user_abort = 0;
}
