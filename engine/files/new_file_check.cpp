// The check made before a new file is begun: the system takes its name, and its folder may be written to.
#include "engine/files/new_file_check.h"

#include <cstring>
#include <vector>

#include "engine/core/text.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_open.h"
#include "engine/host/system.h"
#include "engine/ui/requesters.h"

namespace {

// The folder part of a resolved path: empty for a bare name, "/" for a name at the root.
std::string folder_part(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_name(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The nearest existing folder of a path that does not exist, with the names still to be made in and below it
// (the last one first) into names.
std::string nearest_existing(const std::string& path, std::vector<std::string>* names) {
  std::string at = path;
  while (true) {
    names->push_back(last_name(at));
    const std::string up = folder_part(at);
    if (up.empty()) return ".";
    if (up == "/" || system_file_status(up.c_str()).kind != kSystemNothing) return up;
    at = up;
  }
}

// A folder as a message shows it: whole.
std::string shown_folder(const std::string& folder) {
  if (folder != ".") return path_for_message(folder.c_str());
  char here[4096];
  return system_current_folder(here, sizeof here) ? std::string(here) : folder;
}

}  // namespace

NewFileCheck check_new_file(const char* path) {
  NewFileCheck check;
  if (!path || !*path) return check;
  const size_t longest = system_path_limit();
  // The resolution changes letter case and separators, never the length by more than a closing separator.
  std::vector<char> resolved(std::strlen(path) + 2);
  if (!resolve_path(path, resolved.data(), resolved.size())) return check;
  if (std::strlen(resolved.data()) > longest) {
    check.problem = kNewFilePathTooLong;
    check.limit = longest;
    return check;
  }
  std::vector<char> target(longest + 1);
  if (!system_link_target(resolved.data(), target.data(), target.size())) return check;
  const std::string file = target.data();
  if (file.empty() || file.back() == '/') return check;
  const SystemFileStatus status = system_file_status(file.c_str());
  if (status.kind == kSystemFolder || status.kind == kSystemOther) return check;
  if (status.kind == kSystemRegular && !system_can_write(file.c_str())) return check;
  std::vector<std::string> names;
  if (status.kind == kSystemNothing) {
    check.folder = nearest_existing(file, &names);
  } else {
    check.folder = folder_part(file);
    if (check.folder.empty()) check.folder = ".";
  }
  if (system_file_status(check.folder.c_str()).kind != kSystemFolder) return check;
  const size_t limit = system_name_limit(check.folder.c_str());
  for (const std::string& name : names) {
    if (name.size() > limit) {
      check.problem = kNewFileNameTooLong;
      check.limit = limit;
      return check;
    }
  }
  if (!system_can_write_folder(check.folder.c_str())) check.problem = kNewFileFolderLocked;
  return check;
}

std::string new_file_problem(const NewFileCheck& check) {
  switch (check.problem) {
    case kNewFileNameTooLong:
      return format_text("The name is too long: its folder takes names of at most %zu bytes; nothing was made.",
                         check.limit);
    case kNewFilePathTooLong:
      return format_text("The name is too long: the system takes paths of at most %zu bytes; nothing was made.",
                         check.limit);
    case kNewFileFolderLocked:
      return "The folder \"" + visible_text(shown_folder(check.folder)) + "\" cannot be written to; nothing was made.";
    default: return "";
  }
}

bool new_file_allowed(const char* path) {
  const std::string why = new_file_problem(check_new_file(path));
  if (why.empty()) return true;
  ++file_errors_shown;
  const std::string text = "Error writing file: \"" + visible_text(path_for_message(path)) + "\"\n" + why;
  requester(text.c_str(), "  OK  ", nullptr);
  return false;
}
