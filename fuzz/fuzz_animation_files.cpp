// Fuzz target: frame-sequence files and FLC animations checked before they are continued, and continued.
#include <cstddef>
#include <cstdint>

#include "engine/files/dan_writer.h"
#include "engine/files/flc_writer.h"
#include "engine/raster/frame_buffers.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_init_once();
  const char* dan = fuzz_input_file(data, size, ".dan");
  DanFileInfo info;
  dan_read_info(dan, &info);
  if (dan_file_fit(dan, image_width, image_height) == kDanFileFits) dan_append_frame(dan);
  const char* flc = fuzz_input_file(data, size, ".flc");
  int32_t width = 0, height = 0;
  flc_file_fit(flc, image_width, image_height, &width, &height);
  flc_append_frame(flc, 15);
  return 0;
}
