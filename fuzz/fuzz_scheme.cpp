// Fuzz target: colour-scheme files, loaded and rendered.
#include <cstddef>
#include <cstdint>

#include "engine/landfiles/color_scheme_files.h"
#include "engine/host/host.h"
#include "fuzz/fuzz_support.h"

// Loads the input over a reset scene and renders a frame only on result 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_init_once();
  // Must come before the load, since it resets the colour table.
  fuzz_fresh_state();
  const char* path = fuzz_input_file(data, size, ".col");
  if (load_scheme_file(path) == 1) fuzz_render_frame();
  return 0;
}
