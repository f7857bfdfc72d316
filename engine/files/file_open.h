// Opening files by names that may use "\" or "/" and any letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// Turns a path into the one to use on this system: "\" becomes "/", and each existing folder or
// file along the path is found regardless of letter case. Names along the path that do not exist stay as given.
// Returns the length written, or 0 when the result does not fit.
size_t resolve_path(const char* path, char* out, size_t out_size);
// What the resolution learnt on its way about the resolved path: that something is there, that nothing is, or
// nothing sure (ask the system).
enum class PathExistence { kUnknown, kExists, kMissing };
// resolve_path that also tells what it learnt about the resolved path (kUnknown when it returns 0).
size_t resolve_path_existence(const char* path, char* out, size_t out_size, PathExistence* existence);
// fopen through resolve_path. Readers open with open_file_to_read instead. Like every opening here it never throws:
// a path that memory runs out for is not opened, with the note that memory ran out (file_failures.h).
FILE* open_file(const char* path, const char* mode);

// An open file closed when its owner goes, so that a reader or writer left early (memory that ran out on the way,
// std::bad_alloc) leaves no file open.
struct CloseFile {
  void operator()(FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<FILE, CloseFile>;

// What stands at a path that is to be read, when it is no file: every reader reads regular files only, since reading
// a named pipe waits for a writer, and a device may never end.
enum class NotAFile : int32_t {
  kNone = 0,    // a regular file, or nothing at all (the open then fails as for any missing file)
  kFolder,
  kNamedPipe,
  kDevice,
  kSocket,
  kOther,
  kMadeBySystem,  // a file the system makes as it is read (under /proc, /sys): it tells no size, and takes no picture
};
// What stands at the path (resolved as open_file does), looked at without opening it.
NotAFile not_a_file(const char* path);
// Why such a thing is not read, for the line after a file message: "It is a named pipe, not a file." and the like;
// null for NotAFile::kNone.
const char* not_a_file_reason(NotAFile what);
// not_a_file_reason of what stands at the path; null when it is a file or nothing.
const char* not_a_file_reason(const char* path);
// True when what stands at the path is written to but never read: a named pipe, a device or a socket (a file the
// system makes is neither read nor written).
bool only_written_to(const char* path);
// The one open of every reader: the existing regular file at the path (resolved as open_file does), open for binary
// reading, or null. Nothing is ever waited for: a named pipe, a device, a folder or a socket is refused without being
// read (a pipe or a device without being opened at all); *refused, when given, then tells what it is.
FILE* open_file_to_read(const char* path, NotAFile* refused = nullptr);
// The same, open for reading and writing ("r+b"), for a file that is read before it is added to.
FILE* open_file_to_update(const char* path, NotAFile* refused = nullptr);
// remove and rename through resolve_path; 0 on success as the C library reports.
int remove_file(const char* path);
int rename_file(const char* from, const char* to);
