// Fuzz target: landscape files of the current format, loaded, previewed and rendered.
#include <cstddef>
#include <cstdint>

#include "engine/landfiles/landscape_open_save.h"
#include "engine/files/landscape_preview.h"
#include "engine/landfiles/region_load.h"
#include "engine/host/host.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_init_once();
  fuzz_fresh_state();
  const char* path = fuzz_input_file(data, size, ".dl4");
  image_free(preview_dl4_dem(path));
  if (load_landscape(path) != 0) fuzz_render_frame();
  return 0;
}
