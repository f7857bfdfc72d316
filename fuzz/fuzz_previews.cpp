// Fuzz target: the file dialog's previews of every kind it shows (PCX, BMP, Targa, JPEG, both landscape formats),
// read, fitted and painted into the pane as the dialog does, in the pane's own area and in areas of other shapes.
// A preview reads no more than it shows: an input that takes long or much memory is a find (fuzz/runs gives this
// target a short time limit per input and a low memory limit).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/files/file_requester.h"
#include "engine/host/canvas.h"
#include "engine/panels/file_preview_pane.h"
#include "fuzz/fuzz_support.h"

namespace {
// The first byte of an input picks the kind, the second the area and the canvas; the file is the rest.
constexpr const char* kExtensions[] = {".pcx", ".bmp", ".tga", ".jpg", ".dem", ".d4s"};
constexpr size_t kKinds = sizeof kExtensions / sizeof kExtensions[0];
constexpr uint8_t kOtherArea = 0x80;   // set: an area of another shape
constexpr uint8_t kEightBits = 0x40;   // set: an 8-bit canvas (colours from the UI palette's cube)
constexpr int32_t kPaneWidth = 150, kPaneHeight = 105;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_init_once();
  if (size < 2) return 0;
  const char* path = fuzz_input_file(data + 2, size - 2, kExtensions[data[0] % kKinds]);
  PreviewArea area{3, 2, kPaneWidth, kPaneHeight};
  if (data[1] & kOtherArea) {
    area.width = 1 + (data[1] & 0x07) * 37;          // 1 to 260
    area.height = 1 + ((data[1] >> 3) & 0x07) * 23;  // 1 to 162
  }
  Canvas canvas;
  canvas.depth = (data[1] & kEightBits) ? 8 : 24;
  canvas.resize(area.x + area.width + 3, area.y + area.height + 3);
  const std::string name(path);
  const size_t slash = name.find_last_of('/');
  file_preview_enabled = 1;
  preview_pane_select(&canvas, area, name.substr(0, slash).c_str(), name.substr(slash + 1).c_str());
  file_preview_drop();
  return 0;
}
