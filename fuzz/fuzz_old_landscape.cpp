// Fuzz target: older-format landscape files: loaded and rendered, previewed, read as a region and as a scheme.
#include <cstddef>
#include <cstdint>

#include "engine/landfiles/landscape_open_save.h"
#include "engine/files/landscape_preview.h"
#include "engine/landfiles/color_scheme_files.h"
#include "engine/landfiles/region_load.h"
#include "engine/host/host.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_init_once();
  fuzz_fresh_state();
  const char* path = fuzz_input_file(data, size, ".dem");
  image_free(preview_old_dem(path));
  load_scheme_old(path);
  if (read_region_header(path) == 1) load_region_tile(path);
  if (load_landscape(path) != 0) fuzz_render_frame();
  return 0;
}
