// The working file of an animation: a stand-in of its own beside the target, and the copy a continued animation
// starts from.
#include "engine/files/working_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/host/file_handles.h"
#include "engine/host/host_block.h"

int32_t working_file_open(StandInFile* w, const char* target) {
  return target ? stand_in_open(w, target, kStandInPartial) : 0;
}

int32_t working_file_copy(const char* from, FILE* to) {
  if (!to) return kWorkingCopyWriteFailed;
  FILE* in = open_file_to_read(from);
  if (!in) return kWorkingCopyReadFailed;
  int32_t result = kWorkingCopyDone;
  const HostBlock<uint8_t> block(size_t{1} << 16);
  size_t got = 0;
  int error_number = 0;
  if (!block.ok()) {
    result = kWorkingCopyWriteFailed;
    error_number = ENOMEM;
  }
  while (result == kWorkingCopyDone && (got = std::fread(block.data(), 1, block.size(), in)) > 0) {
    errno = 0;
    if (std::fwrite(block.data(), 1, got, to) != got) {
      result = kWorkingCopyWriteFailed;
      error_number = errno;
    }
  }
  if (result == kWorkingCopyDone && std::ferror(in)) {
    result = kWorkingCopyReadFailed;
    note_file_failure(from, "It could not be read to the end.");
  }
  std::fclose(in);
  errno = 0;
  if (result == kWorkingCopyDone && std::fflush(to) != 0) {
    result = kWorkingCopyWriteFailed;
    error_number = errno;
  }
  // The message names the file that was to be continued: the reason says that its copy failed, and why.
  if (result == kWorkingCopyWriteFailed) {
    note_file_failure(from, "Its copy, to which the new frames were to be added, could not be written; it stays as "
                            "it was. " + file_error_reason(from, error_number != 0 ? error_number : EIO,
                                                           FileUse::kWrite));
  }
  // Nothing of a failed copy stays to be taken for the start of the animation.
  if (result != kWorkingCopyDone) cut_open_file(to, 0);
  return result;
}
