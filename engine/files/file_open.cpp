// Path resolution for names written with either separator and any letter case.
#include "engine/files/file_open.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/files/file_failures.h"
#include "engine/files/lookup_cache.h"
#include "engine/host/system.h"

namespace {

// A path cut at its separators ("\" or "/"); empty names (doubled or closing separators) are left out.
struct SplitPath {
  bool absolute = false;
  bool closing_separator = false;  // a separator follows the last name
  std::vector<std::string> names;
};

SplitPath split_path(const char* path) {
  SplitPath p;
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  p.absolute = separator(path[0]);
  const char* s = path;
  while (*s) {
    while (separator(*s)) ++s;
    const char* start = s;
    while (*s && !separator(*s)) ++s;
    if (s > start) {
      p.names.emplace_back(start, s);
      p.closing_separator = *s != 0;
    }
  }
  return p;
}

// The first count names joined by "/", after "/" when the path is absolute.
std::string joined(const SplitPath& p, size_t count) {
  std::string s = p.absolute ? "/" : "";
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) s += '/';
    s += p.names[i];
  }
  return s;
}

// The first entry of the folder, in the system's order, whose name matches regardless of case, with its kind as
// listed; empty when none does.
std::string find_nocase(const std::string& folder, const std::string& name, SystemListedKind* kind) {
  std::string found;
  lookup_list_folder(folder, [&](const char* entry, SystemListedKind entry_kind) {
    if (!equal_ignoring_case(entry, name.c_str())) return true;
    found = entry;
    *kind = entry_kind;
    return false;
  });
  return found;
}

// Whether the last name, found by a listing with the given kind, exists as written with the closing separator.
PathExistence listed_existence(SystemListedKind kind, bool closing_separator) {
  if (kind == kListedFolder) return PathExistence::kExists;
  if (kind == kListedOther) return closing_separator ? PathExistence::kMissing : PathExistence::kExists;
  return PathExistence::kUnknown;  // a symbolic link may lead nowhere
}

// Each name is taken as written while the path up to it exists, else as the folder lists it in another case;
// from the first name that exists in no case on, the rest stays as written. The names up to "settled" are final;
// the longest existing path is found from the whole path backwards (a path that exists has every folder before it),
// so that a path that exists as written costs one look.
std::string resolve(const char* path, PathExistence* existence) {
  SplitPath p = split_path(path);
  *existence = PathExistence::kUnknown;
  const size_t count = p.names.size();
  size_t settled = 0;
  while (settled < count) {
    size_t existing = count;
    while (existing > settled && !lookup_path_exists(joined(p, existing))) --existing;
    if (existing == count) {
      // Without a closing separator the path is the one just found; with one it must be a folder too.
      if (!p.closing_separator) *existence = PathExistence::kExists;
      break;
    }
    settled = existing;
    const std::string folder = settled > 0 ? joined(p, settled) + "/" : (p.absolute ? "/" : ".");
    SystemListedKind kind = kListedUnknown;
    const std::string match = find_nocase(folder, p.names[settled], &kind);
    if (match.empty()) {
      // The path as it stays was looked at just now (the first look of this round) and is missing.
      *existence = PathExistence::kMissing;
      break;
    }
    p.names[settled++] = match;
    if (settled == count) *existence = listed_existence(kind, p.closing_separator);
  }
  std::string result = joined(p, count);
  if (count > 0 && p.closing_separator) result += '/';
  return result;
}

}  // namespace

size_t resolve_path_existence(const char* path, char* out, size_t out_size, PathExistence* existence) {
  *existence = PathExistence::kUnknown;
  if (!path || !out || out_size == 0) return 0;
  const std::string result = resolve(path, existence);
  if (result.size() + 1 > out_size) {
    *existence = PathExistence::kUnknown;
    return 0;
  }
  std::memcpy(out, result.c_str(), result.size() + 1);
  return result.size();
}

size_t resolve_path(const char* path, char* out, size_t out_size) {
  PathExistence existence;
  return resolve_path_existence(path, out, out_size, &existence);
}

namespace {
// Opens the file as open(), or gives null with the note that memory ran out when the path could not be resolved for
// want of it: opening a file never throws.
template <typename Open>
FILE* opening(const char* path, Open&& open) {
  try {
    return open();
  } catch (const std::bad_alloc&) {
    note_file_out_of_memory(path);
    return nullptr;
  }
}

FILE* open_as_given(const char* path, const char* mode) {
  forget_file_failure(path);
  const FileUse use = mode && mode[0] == 'r' && !std::strchr(mode, '+') ? FileUse::kRead : FileUse::kWrite;
  char resolved[4096];
  if (!resolve_path(path, resolved, sizeof resolved)) {
    if (path && *path) note_file_failure(path, "The name is too long for the system.");
    return nullptr;
  }
  FILE* file = std::fopen(resolved, mode);
  if (!file) note_file_error(path, errno, use);
  return file;
}
}  // namespace

FILE* open_file(const char* path, const char* mode) {
  return opening(path, [&] { return open_as_given(path, mode); });
}

namespace {
NotAFile not_a_file_of(SystemNodeKind kind) {
  switch (kind) {
    case kNodeNothing:
    case kNodeRegular: return NotAFile::kNone;
    case kNodeFolder: return NotAFile::kFolder;
    case kNodePipe: return NotAFile::kNamedPipe;
    case kNodeCharDevice:
    case kNodeBlockDevice: return NotAFile::kDevice;
    case kNodeSocket: return NotAFile::kSocket;
    case kNodeSystemMade: return NotAFile::kMadeBySystem;
    default: return NotAFile::kOther;
  }
}

// A reader that cannot open its file leaves why (file_failures.h): what stands there, or the system's error.
FILE* open_regular(const char* path, bool for_update, NotAFile* refused) {
  if (refused) *refused = NotAFile::kNone;
  if (!path) return nullptr;
  forget_file_failure(path);
  char resolved[4096];
  if (!resolve_path(path, resolved, sizeof resolved)) {
    if (*path) note_file_failure(path, "The name is too long for the system.");
    return nullptr;
  }
  SystemNodeKind kind = kNodeNothing;
  errno = 0;
  FILE* file = system_open_regular_file(resolved, for_update, &kind);
  if (file) return file;
  const int error_number = errno;
  const NotAFile what = not_a_file_of(kind);
  if (refused) *refused = what;
  if (what != NotAFile::kNone) {
    note_file_failure(path, not_a_file_reason(what));
  } else if (kind == kNodeNothing) {
    // Nothing there to read or to add to, or nothing that may be looked at.
    note_file_failure(path, unreachable_reason(path, error_number != 0 ? error_number : ENOENT));
  } else {
    note_file_error(path, error_number != 0 ? error_number : EIO, for_update ? FileUse::kWrite : FileUse::kRead);
  }
  return file;
}
}  // namespace

NotAFile not_a_file(const char* path) {
  char resolved[4096];
  if (!path || !resolve_path(path, resolved, sizeof resolved)) return NotAFile::kNone;
  return not_a_file_of(system_node_kind(resolved));
}

const char* not_a_file_reason(NotAFile what) {
  switch (what) {
    case NotAFile::kNone: return nullptr;
    case NotAFile::kFolder: return "It is a folder, not a file.";
    case NotAFile::kNamedPipe: return "It is a named pipe, not a file.";
    case NotAFile::kDevice: return "It is a device, not a file.";
    case NotAFile::kSocket: return "It is a socket, not a file.";
    case NotAFile::kMadeBySystem: return "It is a file the system makes as it is read, not a file on a disk.";
    default: return "It is not a file.";
  }
}

const char* not_a_file_reason(const char* path) { return not_a_file_reason(not_a_file(path)); }

bool only_written_to(const char* path) {
  const NotAFile what = not_a_file(path);
  return what != NotAFile::kNone && what != NotAFile::kFolder && what != NotAFile::kMadeBySystem;
}

FILE* open_file_to_read(const char* path, NotAFile* refused) {
  return opening(path, [&] { return open_regular(path, false, refused); });
}
FILE* open_file_to_update(const char* path, NotAFile* refused) {
  return opening(path, [&] { return open_regular(path, true, refused); });
}

int remove_file(const char* path) {
  char resolved[4096];
  if (!resolve_path(path, resolved, sizeof resolved)) return -1;
  return std::remove(resolved);
}

int rename_file(const char* from, const char* to) {
  char a[4096], b[4096];
  if (!resolve_path(from, a, sizeof a) || !resolve_path(to, b, sizeof b)) return -1;
  return std::rename(a, b);
}
