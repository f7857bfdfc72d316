// File existence, folder creation along a path and the replace question.
#include "engine/files/file_utils.h"

#include <cstring>
#include <string>

#include "engine/core/text.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_open.h"
#include "engine/host/system.h"
#include "engine/ui/requesters.h"

namespace {
constexpr size_t kWorkSize = 4096;  // any path the system takes

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Creates one folder; an existing folder of any letter case is found by the resolution and left alone.
void make_one_dir(const char* folder) {
  if (!folder[0]) return;                               // the empty name in front of a leading "\"
  const size_t len = std::strlen(folder);
  if (folder[len - 1] == ':') return;                   // a drive prefix is no folder to make
  char resolved[4096];
  if (!resolve_path(folder, resolved, sizeof resolved)) return;
  system_make_folder(resolved);                         // failure (exists, no permission) is ignored
}

// True when a folder has the path's name (found regardless of letter case, a symbolic link followed).
bool names_folder(const char* path) {
  char resolved[4096];
  return find_existing_path(path, resolved, sizeof resolved) && system_file_status(resolved).kind == kSystemFolder;
}
}  // namespace

int32_t file_exists(const char* path) {
  char resolved[4096];
  return find_existing_path(path, resolved, sizeof resolved);
}

int32_t find_existing_path(const char* path, char* out, size_t out_size) {
  if (!path || !path[0]) return 0;
  PathExistence existence;
  if (!resolve_path_existence(path, out, out_size, &existence)) return 0;
  if (existence == PathExistence::kUnknown) return system_path_exists(out) ? 1 : 0;
  return existence == PathExistence::kExists ? 1 : 0;
}

void make_path_dirs(const char* path) {
  if (!path) return;
  char work[kWorkSize];
  // Only separators inside the work buffer's capacity are considered: a longer path never overruns it.
  const size_t len = strnlen(path, kWorkSize - 1);
  for (size_t i = 0; i < len; ++i) {
    if (!is_separator(path[i])) continue;
    std::memcpy(work, path, i);
    work[i] = 0;
    make_one_dir(work);
  }
}

int32_t confirm_replace(const char* path) {
  // No file can take a folder's name: the save is refused before anything is asked about it, with the reason.
  if (names_folder(path)) {
    ++file_errors_shown;
    const std::string refusal =
        "Error writing file: \"" + visible_text(path_for_message(path)) + "\" It is a folder: choose another name.";
    requester(refusal.c_str(), "  OK  ", nullptr);
    return 0;
  }
  const std::string text = "Replace " + visible_text(path) + " ?";
  return requester(text.c_str(), "Replace", "Cancel", Closing::kSecondAnswer) == 1 ? 1 : 0;
}
