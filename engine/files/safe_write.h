// Writing a file so that a failed write never destroys the file it replaces.
//
// The data go to a hidden stand-in file in the target's folder (stand_in_file.h, which says what the new file keeps
// of the one it replaces: a symbolic link, permissions, other names, a device); every write, the flush and the close
// are checked, and only then does the stand-in take the target's place. A failure removes the stand-in and leaves
// any previous file untouched, and a file that could not be opened for writing is never replaced. The record is
// plain data (no destructor), so it may live in functions that hold a recovery point (setjmp).
//
// Use:
//   SafeWrite w;
//   if (!safe_write_open(&w, path)) return 0;
//   if (!safe_write_bytes(&w, data, n)) { safe_write_abort(&w); return 0; }
//   return safe_write_commit(&w);   // 1 when the target now holds the new data
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/files/stand_in_file.h"

struct SafeWrite {
  FILE* file;         // the stand-in (or the target itself) while open, else null
  int32_t failed;     // set by the first failed write
  StandInFile place;  // the stand-in and its target
};

// Creates the folders of the path and a stand-in beside the target; 1 ok, 0 failed.
int32_t safe_write_open(SafeWrite* w, const char* path);
// Writes n bytes; 1 ok, 0 on a short write (the record remembers the failure).
int32_t safe_write_bytes(SafeWrite* w, const void* data, size_t n);
// Flushes and closes the stand-in and puts it in the target's place; 1 done, 0 failed (the stand-in is removed, the
// previous target is untouched). Also 0 when any earlier write failed.
int32_t safe_write_commit(SafeWrite* w);
// Closes and removes the stand-in; harmless when nothing is open.
void safe_write_abort(SafeWrite* w);
// Notes that memory for the write ran out, as the reason its message gives (file_failures.h); 0.
int32_t safe_write_out_of_memory(const SafeWrite* w);

// Made once safe_write_open has succeeded: gives the write up when the scope is left before it was committed or
// given up, so that memory that runs out on the way (std::bad_alloc) leaves no stand-in behind.
class SafeWriteGuard {
 public:
  explicit SafeWriteGuard(SafeWrite* w) : w_(w) {}
  ~SafeWriteGuard() {
    if (w_->file) safe_write_abort(w_);
  }
  SafeWriteGuard(const SafeWriteGuard&) = delete;
  SafeWriteGuard& operator=(const SafeWriteGuard&) = delete;

 private:
  SafeWrite* w_;
};
