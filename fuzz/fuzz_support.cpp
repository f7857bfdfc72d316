// The fuzz targets' quiet host, one-time engine start-up, scratch input file and small frame.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/engine_init.h"
#include "engine/app/engine_state.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/core/text.h"
#include "engine/host/system_host.h"
#include "engine/raster/frame_buffers.h"
#include "engine/render/render_frame.h"
#include "engine/scene/texture_slots.h"
#include "engine/ui/engine_control.h"

namespace {
// A text shown to the user holds no control byte but, in a message, its own line breaks: a byte of a file or a name
// that reaches the user as it stands (a terminal sequence in a script line, say) ends the run as a find.
void check_shown(const char* where, const char* text, LineBreaks line_breaks) {
  if (!text || visible_text(text, line_breaks) == text) return;
  std::fprintf(stderr, "%s shows a raw control byte: \"%s\"\n", where, visible_text(text).c_str());
  std::abort();
}

// Unattended like the program, but silent: questions take their unattended answer, nothing is printed. Its clock is
// virtual (a millisecond a reading), so that what the engine does on a timer (abort polls, progress) is the same
// from run to run and a fixed seed tries the same inputs.
class QuietHost : public SystemHost {
 public:
  // What would be shown is checked for raw control bytes.
  int ask_yes_no(const char* message, const char* button1, const char* button2, bool, int unattended_answer) override {
    check_shown("a question", message, LineBreaks::kKeep);
    check_shown("a button", button1, LineBreaks::kEscape);
    check_shown("a button", button2, LineBreaks::kEscape);
    return button2 && unattended_answer == 0 ? 0 : 1;
  }
  int ask_value(const char* message, const char* button1, const char* button2, int32_t*, bool) override {
    return ask_yes_no(message, button1, button2, false, 1);
  }
  void set_status_line(const char* text) override { check_shown("the status line", text, LineBreaks::kEscape); }
  void status_strip(const char* text) override { check_shown("the status strip", text, LineBreaks::kEscape); }
  void progress_strip(const char* text, int32_t) override { check_shown("the progress", text, LineBreaks::kEscape); }
  void render_title(const char* text) override { check_shown("the render window's title", text, LineBreaks::kEscape); }
  uint32_t tick_count() override { return ++virtual_ms; }
  void sleep_ms(int32_t ms) override { virtual_ms += ms > 0 ? static_cast<uint32_t>(ms) : 0u; }
  // The right button goes down once a frame's time is up, as a user stops a render: after a budget of the virtual
  // clock, far beyond what a frame of the small scenes takes (a few hundred readings), so that only runaway inputs
  // are stopped and always at the same place; and, should one cell alone take that long, after some real seconds.
  int32_t pointer_buttons() override {
    if (!timing) return 0;
    const bool virtual_time_up = virtual_ms - frame_start_virtual >= kFrameVirtualMs;
    const bool real_time_up = static_cast<int32_t>(SystemHost::tick_count() - frame_end_real) >= 0;
    return virtual_time_up || real_time_up ? kHostButtonRight : 0;
  }
  void start_frame() {
    timing = true;
    frame_start_virtual = virtual_ms;
    frame_end_real = SystemHost::tick_count() + kFrameRealMs;
  }
  void end_frame() { timing = false; }

  static constexpr uint32_t kFrameVirtualMs = 20000;
  static constexpr uint32_t kFrameRealMs = 10000;
  bool timing = false;
  uint32_t frame_start_virtual = 0;
  uint32_t frame_end_real = 0;
  uint32_t virtual_ms = 0;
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
  // A folder of the process's own (scripts/fuzz.sh gives one) keeps the name the same from run to run, so that a
  // run with a fixed seed tries the same inputs: the name reaches the comparisons libFuzzer learns from.
  if (const char* folder = std::getenv("DALVENOR_FUZZ_INPUT_FOLDER"); folder && *folder) {
    path = std::string(folder) + "/input" + extension;
  } else {
    path = "/tmp/dalvenor_fuzz_" + std::to_string(::getpid()) + extension;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return path.c_str();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path.c_str();
}

void fuzz_render_frame() {
  set_image_size(32, 24);
  user_abort = 0;
  quiet_host.start_frame();
  render_frame(0, 1);
  quiet_host.end_frame();
  user_abort = 0;
}
