// Writing JPEG pictures for the tests and benchmarks of the readers, row by row whatever their size: progressive ones
// of the library's simple progression, others whose scans are laid out otherwise, and baseline ones.
#pragma once

#include <cstdint>
#include <string>

namespace jpegtest {

// How the picture's scans are laid out.
enum class Scans {
  kBaseline,           // one scan of every component, as most cameras write
  kSimpleProgression,  // the library's simple progression: a first scan of every component's DC, then the rest
  kDcOneByOne,         // progressive, the DC of each component in a scan of its own (the first holds luminance only)
  kSequentialByComponent,  // not progressive: each component whole in a scan of its own
};

struct PictureSpec {
  int32_t width = 0, height = 0;
  uint32_t (*pixel)(int32_t x, int32_t y) = nullptr;  // 0x00RRGGBB
  bool grey = false;   // one component; else YCbCr
  int32_t luma_h = 1, luma_v = 1;  // the luminance's sampling factors (1, 1: 4:4:4; 2, 2: 4:2:0)
  Scans scans = Scans::kSimpleProgression;
  int32_t quality = 90;
};

// Writes the picture, a row at a time. False when the library fails or the file cannot be written.
bool write_jpeg(const std::string& path, const PictureSpec& spec);

}  // namespace jpegtest
