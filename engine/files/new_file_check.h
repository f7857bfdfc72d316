// Whether a file can be made under a name, found before anything is made for it: the system takes the name, and the
// folder it goes in may be written to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What stands in the way of a new file.
enum NewFileProblem : int32_t {
  kNewFileFine = 0,
  kNewFileNameTooLong = 1,   // a name along the path still to be made is longer than its folder's file system takes
  kNewFilePathTooLong = 2,   // the whole path is longer than the system takes
  kNewFileFolderLocked = 3,  // the folder it goes in (the nearest existing one, for folders still to be made) may not
                             // be written to: its permissions, or a file system mounted read-only
};

struct NewFileCheck {
  int32_t problem = kNewFileFine;
  size_t limit = 0;    // the limit passed (bytes), for the names too long
  std::string folder;  // the folder the names are made in
};

// Looks at the path as the writers will use it (letter case found, a symbolic link followed to the file it leads to)
// without changing anything. Fine as well for what the writers refuse with messages of their own: a folder or an
// existing file the user may not write at the name, a named pipe or a device (written to as it is), a file where a
// folder should be.
NewFileCheck check_new_file(const char* path);

// Why the file cannot be made, as a message says it ("The name is too long: ...", "The folder ... cannot be written
// to; nothing was made."); empty when nothing stands in the way.
std::string new_file_problem(const NewFileCheck& check);

// check_new_file, and when the file cannot be made "Error writing file:" with the path and why: "The name is too
// long: ...", or that the folder cannot be written to (a file error). True when nothing stands in the way.
bool new_file_allowed(const char* path);
