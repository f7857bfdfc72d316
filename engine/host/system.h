// The operating-system calls of the engine: processes, working folder, environment, file status, folder
// listing and creation, temporary files, sync and the scheduling priority. No file outside
// engine/host makes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

// Processes. Runs argv[0] (a path or a name on the search path) with the null-ended arguments and waits
// for it. Result: its exit code, 128 + the signal that ended it, or minus the system error number.
int32_t system_run_and_wait(char* const* argv);

// Working folder. The current folder into out (size bytes); false when it cannot be read or does not fit.
bool system_current_folder(char* out, size_t size);
// Makes path the current folder; true when it is.
bool system_change_folder(const char* path);
// The folder of the running program's file, without a closing separator; false when it cannot be read or does not
// fit.
bool system_program_folder(char* out, size_t size);

// Environment. The variable's value; null when it is not set.
const char* system_environment(const char* name);

// File status. True when something (file or folder) exists at the path.
bool system_path_exists(const char* path);
// Why nothing can be found at the path: 0 when something is there (the final symbolic link followed), else the
// system's error number (no such entry, a folder of the path that may not be searched, a file where a folder should
// be, ...).
int system_path_error(const char* path);
// True when this process may read the existing file at path (nothing is opened).
bool system_can_read(const char* path);

// Folder listing. Calls visit with each entry name of the folder (empty or null: the current folder), in
// the system's order, until visit returns false; false when the folder cannot be read.
bool system_list_folder(const char* folder, const std::function<bool(const char* name)>& visit);
// What a folder listing tells of an entry without examining it: a folder, an entry that is neither a folder nor a
// symbolic link, or unknown (a symbolic link, or a file system whose listing does not say).
enum SystemListedKind : int32_t { kListedUnknown = 0, kListedFolder = 1, kListedOther = 2 };
// system_list_folder that also gives each entry's kind as the listing tells it.
bool system_list_folder_kinds(const char* folder,
                              const std::function<bool(const char* name, SystemListedKind kind)>& visit);
// Creates one folder with the usual permissions; true when it was made (false when it exists already or
// cannot be made).
bool system_make_folder(const char* path);

// Temporary files. Creates a new file from a name template ending in "XXXXXX" (replaced in place by a
// unique suffix), private to its owner until its permissions are set, and opens it for binary reading and writing;
// null when it cannot be made (the template is then left as the system left it and no file remains).
FILE* system_open_temp_file(char* name_template);
// Creates a new file at path, only when no file, folder or link has that name, and opens it for reading and
// writing; it is private to its owner until its permissions are set (system_copy_permissions). Null when it cannot be
// made, with *taken set when the name was taken.
FILE* system_create_new_file(const char* path, bool* taken);
// The permission bits a new file is given here (read and write for all, less the process's file mode mask).
uint32_t system_new_file_mode();
// Which file an open file is, so that its name can be checked to lead to it still once it is closed.
struct SystemFileId {
  uint64_t device;
  uint64_t inode;
};
// The identity of the open file; false when the system cannot tell.
bool system_open_file_id(FILE* file, SystemFileId* id);
// True when the name path (itself, not a link's target) is the file of that identity: nothing has removed, renamed or
// replaced it since.
bool system_path_is_file(const char* path, const SystemFileId& id);
// Gives the file at from the name to, replacing what had it; true when done.
bool system_rename_file(const char* from, const char* to);
// What stands at a path, the final symbolic link followed.
enum SystemFileKind : int32_t { kSystemNothing = 0, kSystemRegular = 1, kSystemFolder = 2, kSystemOther = 3 };
struct SystemFileStatus {
  SystemFileKind kind;
  uint32_t mode;   // permission bits
  uint64_t links;  // names of the file (hard links)
};
SystemFileStatus system_file_status(const char* path);
// The path a chain of symbolic links at path ends in (the path itself when it is no link), relative
// links taken from the folder of the link; false when the chain loops or cannot be read or does not fit.
bool system_link_target(const char* path, char* out, size_t size);
// True when this process could open the existing file at path for writing (nothing is changed).
bool system_can_write(const char* path);
// Gives the open file the permission bits mode, and the owner and group of the file at owner_of where
// the system allows; true when the permissions were set.
bool system_copy_permissions(FILE* file, uint32_t mode, const char* owner_of);
// Cuts the open file (flushed) to size bytes; true when done.
bool system_truncate_file(FILE* file, uint64_t size);
// Removes a file; true when it was removed.
bool system_remove_file(const char* path);
// What reserving room for an open file's data came to.
enum SystemReserve : int32_t {
  kSystemReserveDone = 1,         // the blocks for the bytes are the file's; writing them cannot run out of room
  kSystemReserveNoRoom = 0,       // the room cannot be had (a full disk, a quota, a size limit)
  kSystemReserveUnsupported = 2,  // the file system cannot reserve room ahead of the writes
};
// Reserves the disk blocks of the open file's first size bytes without changing a byte of it or its length (blocks
// it has already stay as they are); on no room, any blocks taken past the file's end are given back.
SystemReserve system_reserve_file_room(FILE* file, uint64_t size);
// The longest name (one path component, in bytes) the file system of the existing folder takes: 255 where the
// system cannot tell.
size_t system_name_limit(const char* folder);
// The longest whole path the system takes, in bytes without the closing zero.
size_t system_path_limit();
// True when this process may make and remove entries in the existing folder: it may write to it and pass through it,
// its file system is not mounted read-only, and it is no file system of files the system makes (nothing is changed).
bool system_can_write_folder(const char* folder);
// What stands at a path, more closely than SystemFileKind, for a reader that takes regular files only.
enum SystemNodeKind : int32_t {
  kNodeNothing = 0,  // nothing there, or it cannot be looked at
  kNodeRegular = 1,
  kNodeFolder = 2,
  kNodePipe = 3,         // a named pipe
  kNodeCharDevice = 4,   // a character device (a terminal, /dev/zero, ...)
  kNodeBlockDevice = 5,  // a block device (a disk)
  kNodeSocket = 6,
  kNodeOther = 7,
  kNodeSystemMade = 8,  // a regular file that the system makes as it is read (under /proc, /sys and the like): it
                        // tells no size, and holds what the moment gives
};
// What stands at the path, the final symbolic link followed; nothing is opened.
SystemNodeKind system_node_kind(const char* path);
// Opens an existing regular file at path for reading (for_update: reading and writing, as "r+b") without ever waiting:
// what stands there is looked at first, so that a device or a pipe is never opened; the file is then opened
// non-blocking and what was opened is looked at again (something may have taken the name in between), and only a
// regular file is handed over, switched back to blocking. Null otherwise, with *kind what stands there
// (kNodeRegular when a regular file could not be opened, kNodeNothing when nothing is there).
FILE* system_open_regular_file(const char* path, bool for_update, SystemNodeKind* kind);
// Creates a file without a name in the folder (the system's temporary folder when that cannot hold one), open for
// reading and writing; it goes when it is closed. Null when none can be made.
FILE* system_open_unnamed_file(const char* folder);

// Sync. Writes the open file's data through to the disk after a flush; true also where the file kind
// cannot be synced.
bool system_sync_file(FILE* file);

// Scheduling priority. low: every thread of the process runs ten nice steps below the level the calling thread had
// when the priority was first set here (at most at the lowest level); otherwise each runs at that level again. Threads
// started later take the level of the thread that starts them. True when every thread has the level; false when the
// system refuses it: an ordinary user may lower a priority but not raise it again.
bool system_set_low_priority(bool low);
