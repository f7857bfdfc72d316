// Writing through a stand-in file that takes the target's place once everything was written.
#include "engine/files/safe_write.h"

#include <cerrno>

#include "engine/files/file_failures.h"

int32_t safe_write_open(SafeWrite* w, const char* path) {
  if (!w) return 0;
  w->file = nullptr;
  w->failed = 0;
  if (!stand_in_open(&w->place, path, kStandInHidden)) return 0;
  w->file = w->place.file;
  return 1;
}

int32_t safe_write_bytes(SafeWrite* w, const void* data, size_t n) {
  if (!w || !w->file || w->failed) return 0;
  if (n == 0) return 1;
  errno = 0;
  if (std::fwrite(data, 1, n, w->file) != n) {
    // Why it fell short (a full disk, a quota, the disk's own error) is left for the message.
    note_file_error(w->place.target, errno != 0 ? errno : EIO, FileUse::kWrite);
    w->failed = 1;
    return 0;
  }
  return 1;
}

int32_t safe_write_commit(SafeWrite* w) {
  if (!w || !w->file) return 0;
  w->file = nullptr;
  const bool ok = !w->failed && stand_in_close(&w->place) == 1 && stand_in_place(&w->place) == 1;
  if (!ok) {
    stand_in_discard(&w->place);
    w->failed = 1;
  }
  return ok ? 1 : 0;
}

void safe_write_abort(SafeWrite* w) {
  if (!w) return;
  w->file = nullptr;
  stand_in_discard(&w->place);
  w->failed = 1;
}

int32_t safe_write_out_of_memory(const SafeWrite* w) {
  if (w) note_file_out_of_memory(w->place.target);
  return 0;
}
