// The working file an animation is written into beside its target until the finished run puts it in the target's
// place: a stand-in of its own, named "<target>.partial" (or "<target>.2.partial", ... when that name is taken by a
// file that an earlier or a concurrent run keeps), held open for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/files/stand_in_file.h"

// Makes and opens the working file for the target (its folders created); 1, or 0 when it cannot be made.
int32_t working_file_open(StandInFile* w, const char* target);

// Results of working_file_copy.
enum WorkingFileCopy : int32_t {
  kWorkingCopyDone = 1,
  kWorkingCopyReadFailed = 2,   // the source cannot be opened or read
  kWorkingCopyWriteFailed = 3,  // the copy cannot be written (the working file is then empty again)
};
// Copies the file at from into the open, empty working file, so that a continued animation grows there while the
// original stays as it was.
int32_t working_file_copy(const char* from, FILE* to);
