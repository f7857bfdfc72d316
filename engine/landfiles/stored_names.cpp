// Names of pictures and texture maps in landscape files, relative to the landscape file's folder.
#include "engine/landfiles/stored_names.h"

#include <string>
#include <vector>

#include "engine/core/path_names.h"
#include "engine/files/file_open.h"
#include "engine/files/file_utils.h"
#include "engine/host/system.h"

namespace {

constexpr size_t kLongestPath = 4096;

bool separator(char c) { return c == '/' || c == '\\'; }

// A path of another system's drive ("C:..."): kept as it is, never joined to a folder.
bool has_drive_letter(const char* name) { return name[0] && name[1] == ':'; }

// The names from first on joined by "/".
std::string joined(const std::vector<std::string>& names, size_t first) {
  std::string s;
  for (size_t i = first; i < names.size(); ++i) {
    if (i > first) s += '/';
    s += names[i];
  }
  return s;
}

// The whole path of the names: each after a "/".
std::string whole_path(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& name : names) {
    s += '/';
    s += name;
  }
  return names.empty() ? std::string("/") : s;
}

// True when the whole path names a symbolic link, whose ".." is the folder above where the link leads.
bool is_link(const std::string& path) {
  char target[kLongestPath];
  return !system_link_target(path.c_str(), target, sizeof target) || path != target;
}

// The names along the whole path of path, a relative path taken from the working folder, each existing folder and
// file spelled as on the disk; "\" and "/" alike, empty names and "." left out, and ".." taking away the name before
// it unless that is a symbolic link. False when the working folder cannot be read.
bool whole_names(const char* path, std::vector<std::string>* names) {
  std::string whole;
  if (!separator(path[0])) {
    char work[kLongestPath];
    if (!system_current_folder(work, sizeof work)) return false;
    whole = work;
    whole += '/';
  }
  whole += path;
  char spelled[kLongestPath];
  if (resolve_path(whole.c_str(), spelled, sizeof spelled) != 0) whole = spelled;
  names->clear();
  size_t at = 0;
  while (at < whole.size()) {
    size_t end = at;
    while (end < whole.size() && !separator(whole[end])) ++end;
    const std::string name = whole.substr(at, end - at);
    at = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (names->empty()) continue;  // the folder above the root is the root
      if (names->back() != ".." && !is_link(whole_path(*names))) {
        names->pop_back();
        continue;
      }
    }
    names->push_back(name);
  }
  return true;
}

// The names of the folder of the landscape file at landscape_path; false when they cannot be had.
bool folder_names(const char* landscape_path, std::vector<std::string>* names) {
  if (!whole_names(landscape_path, names) || names->empty()) return false;
  names->pop_back();
  return true;
}

// The part of the whole path names that lies inside the folder, relative to it; empty when it lies elsewhere (a ".."
// after a symbolic link in the folder may lead out of it). Both are spelled as the file system names them, so a
// folder is the same only when spelled the same: "Land" and "land" may be two folders side by side.
std::string inside(const std::vector<std::string>& names, const std::vector<std::string>& folder) {
  if (names.size() <= folder.size()) return "";
  for (size_t i = 0; i < folder.size(); ++i)
    if (names[i] != folder[i]) return "";
  for (size_t i = folder.size(); i < names.size(); ++i)
    if (names[i] == "..") return "";
  return joined(names, folder.size());
}

}  // namespace

std::string stored_name_for_file(const char* name, const char* landscape_path) {
  std::vector<std::string> names, folder;
  if (!name[0] || has_drive_letter(name) || !whole_names(name, &names) || !folder_names(landscape_path, &folder))
    return name;
  const std::string relative = inside(names, folder);
  return relative.empty() ? whole_path(names) : relative;
}

std::string stored_name_resolve(const char* stored, const char* landscape_path) {
  const std::string as_stored = stored;
  std::vector<std::string> folder, names;
  if (!as_stored.empty() && !is_whole_path(as_stored.c_str()) && folder_names(landscape_path, &folder)) {
    folder.push_back(as_stored);
    whole_names(whole_path(folder).c_str(), &names);
    const std::string beside = whole_path(names);
    if (beside.size() < kWholePathSize && file_exists(beside.c_str())) return beside;
  }
  return as_stored;
}
