// The working file of an animation: a stand-in of its own beside the target, and the copy a continued animation
// starts from.
#include "engine/files/working_file.h"

#include <cstdio>
#include <vector>

#include "engine/files/file_open.h"
#include "engine/host/file_handles.h"

int32_t working_file_open(StandInFile* w, const char* target) {
  return target ? stand_in_open(w, target, kStandInPartial) : 0;
}

int32_t working_file_copy(const char* from, FILE* to) {
  if (!to) return kWorkingCopyWriteFailed;
  FILE* in = open_file_to_read(from);
  if (!in) return kWorkingCopyReadFailed;
  int32_t result = kWorkingCopyDone;
  std::vector<uint8_t> block(size_t{1} << 16);
  size_t got = 0;
  while (result == kWorkingCopyDone && (got = std::fread(block.data(), 1, block.size(), in)) > 0) {
    if (std::fwrite(block.data(), 1, got, to) != got) result = kWorkingCopyWriteFailed;
  }
  if (result == kWorkingCopyDone && std::ferror(in)) result = kWorkingCopyReadFailed;
  std::fclose(in);
  if (result == kWorkingCopyDone && std::fflush(to) != 0) result = kWorkingCopyWriteFailed;
  // Nothing of a failed copy stays to be taken for the start of the animation.
  if (result != kWorkingCopyDone) cut_open_file(to, 0);
  return result;
}
