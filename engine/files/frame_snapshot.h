// A copy of the image area of the frame buffers, taken before a picture is loaded into them and put back when
// the load fails, so that a failed load leaves the picture as it was.
#pragma once

#include <cstdint>
#include <new>

#include "engine/files/file_failures.h"

class FrameSnapshot {
 public:
  // Which frame buffers a snapshot copies.
  enum Frames : int32_t { kFrame24 = 1, kFrame8 = 2, kBothFrames = kFrame24 | kFrame8 };

  FrameSnapshot() = default;
  ~FrameSnapshot() { release(); }
  FrameSnapshot(const FrameSnapshot&) = delete;
  FrameSnapshot& operator=(const FrameSnapshot&) = delete;

  // Copies the image area of the chosen buffers, each when it is present. False when memory for the copy runs
  // out: then nothing is kept and restore does nothing.
  bool take(int32_t frames = kFrame24);
  // Puts the copied pixels back into each buffer whose image area still has the size it had.
  void restore() const;
  // Frees the copy; restore then does nothing. The destructor does this too.
  void release();

 private:
  struct Copy {
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
  };
  Copy copy24_, copy8_;
};

// Runs load (1 loaded) of the picture at path with a snapshot of the 32-bit frame taken first: any other result puts
// the frame back as it was, and so does memory that the load could not have (std::bad_alloc, 0). When the snapshot
// cannot be taken the load is not tried and 0 is returned. Memory that ran out is noted as the file's reason
// (file_failures.h).
template <typename Load>
int32_t load_keeping_frame(const char* path, Load&& load) {
  return noting_memory(path, 0, [&] {
    FrameSnapshot snapshot;
    if (!snapshot.take()) {
      note_file_out_of_memory(path);
      return 0;
    }
    try {
      const int32_t result = load();
      if (result != 1) snapshot.restore();
      return result;
    } catch (const std::bad_alloc&) {
      snapshot.restore();
      throw;
    }
  });
}
