// Copying the frame buffers' image area aside and back around picture loads.
#include "engine/files/frame_snapshot.h"

#include <cstring>

#include "engine/host/host.h"
#include "engine/raster/frame_buffers.h"

namespace {
// The image area of a buffer: the image size, cut to the buffer; none while the buffer is absent.
int32_t area_width(const FrameBuffer& b) { return b.rows ? (image_width < b.width ? image_width : b.width) : 0; }
int32_t area_height(const FrameBuffer& b) { return b.rows ? (image_height < b.height ? image_height : b.height) : 0; }
}  // namespace

// Any earlier copy is freed first, so a snapshot never mixes pixels of two moments. Each chosen
// buffer then gets a block of its own, 4 bytes a pixel for vidmem24 and 1 for vidmem8.
bool FrameSnapshot::take(int32_t frames) {
  release();
  struct Source {
    int32_t frame;
    const FrameBuffer& buffer;
    size_t pixel_bytes;
    Copy& copy;
  };
  const Source sources[] = {{kFrame24, vidmem24, 4, copy24_}, {kFrame8, vidmem8, 1, copy8_}};
  for (const Source& s : sources) {
    const int32_t w = area_width(s.buffer), h = area_height(s.buffer);
    // A buffer passed over here keeps the empty Copy that release left, so restore skips it; take
    // still returns true.
    if (!(frames & s.frame) || w <= 0 || h <= 0) continue;
    const size_t row_bytes = static_cast<size_t>(w) * s.pixel_bytes;
    auto* pixels = static_cast<uint8_t*>(host().alloc_zeroed(row_bytes * static_cast<size_t>(h)));
    if (!pixels) {
      // The first buffer's copy may already be held when the second allocation fails; dropping
      // both keeps the snapshot all or nothing.
      release();
      return false;
    }
    s.copy = Copy{pixels, w, h};
    for (int32_t y = 0; y < h; ++y) std::memcpy(pixels + row_bytes * y, s.buffer.rows[y], row_bytes);
  }
  return true;
}

void FrameSnapshot::restore() const {
  struct Target {
    FrameBuffer& buffer;
    size_t pixel_bytes;
    const Copy& copy;
  };
  const Target targets[] = {{vidmem24, 4, copy24_}, {vidmem8, 1, copy8_}};
  for (const Target& t : targets) {
    const Copy& c = t.copy;
    // An absent buffer has an area of 0 by 0, which no held copy matches, so its rows are never
    // touched.
    if (!c.pixels || c.width != area_width(t.buffer) || c.height != area_height(t.buffer)) continue;
    const size_t row_bytes = static_cast<size_t>(c.width) * t.pixel_bytes;
    for (int32_t y = 0; y < c.height; ++y) std::memcpy(t.buffer.rows[y], c.pixels + row_bytes * y, row_bytes);
  }
}

void FrameSnapshot::release() {
  host().free_block(copy24_.pixels);
  host().free_block(copy8_.pixels);
  // Clearing the pointers lets release run again, from take or the destructor, without freeing a
  // block twice.
  copy24_ = Copy{};
  copy8_ = Copy{};
}
