// The working file an animation is written into beside its target until the finished run gives it the target's name.
#pragma once

#include <cstddef>
#include <cstdint>

// "<target>.partial", the target spelt as it is found on this system (resolve_path); 0 when it does not fit.
int32_t working_file_path(const char* target, char* out, size_t out_size);

// Results of working_file_copy.
enum WorkingFileCopy : int32_t {
  kWorkingCopyDone = 1,
  kWorkingCopyReadFailed = 2,   // the source cannot be opened or read
  kWorkingCopyWriteFailed = 3,  // the copy cannot be created or written (nothing of it is left)
};
// Copies the file at from into the new file to (created or truncated), so that a continued animation grows in its
// working file while the original stays as it was.
int32_t working_file_copy(const char* from, const char* to);
