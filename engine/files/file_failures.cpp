// The notes of why files failed, kept by file for their messages, and the reasons seen at a path.
#include "engine/files/file_failures.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/path_names.h"
#include "engine/core/text.h"
#include "engine/files/file_open.h"
#include "engine/files/new_file_check.h"
#include "engine/files/stand_in_file.h"
#include "engine/host/system.h"

namespace {

// A few files at a time fail before their messages are shown (a picture and its stand-in, a landscape and its
// texture): the newest notes are kept.
constexpr size_t kMostNotes = 8;

struct FileFailureNotes {
  std::vector<std::pair<std::string, std::string>> notes;  // (the file as key_of gives it, the reason)
};

FileFailureNotes failure_notes;

// Memory ran out for a file and not even its note could be kept: the next message that finds no note says so.
bool memory_note_lost = false;

// The file a path leads to, written one way: resolved as the files are opened, its symbolic links followed, whole.
std::string key_of(const char* path) {
  if (!path || !*path) return "";
  char resolved[4096];
  if (!resolve_path(path, resolved, sizeof resolved)) return path;
  char target[4096];
  std::string key = system_link_target(resolved, target, sizeof target) ? target : resolved;
  if (!is_whole_path(key.c_str())) {
    char folder[4096];
    if (system_current_folder(folder, sizeof folder)) {
      std::string whole = folder;
      if (whole.empty() || whole.back() != '/') whole += '/';
      key = whole + (key.rfind("./", 0) == 0 ? key.substr(2) : key);
    }
  }
  return key;
}

void drop(const std::string& key) {
  auto& notes = failure_notes.notes;
  for (auto it = notes.begin(); it != notes.end();) {
    it = it->first == key ? notes.erase(it) : it + 1;
  }
}

}  // namespace

const char kNotEnoughMemoryReason[] = "There is not enough memory.";

void note_file_failure(const char* path, const std::string& reason) {
  const std::string key = key_of(path);
  if (key.empty() || reason.empty()) return;
  memory_note_lost = false;
  drop(key);
  auto& notes = failure_notes.notes;
  if (notes.size() >= kMostNotes) notes.erase(notes.begin());
  notes.emplace_back(key, reason);
}

void note_file_error(const char* path, int error_number, FileUse use) {
  if (error_number == 0) return;
  note_file_failure(path, file_error_reason(path, error_number, use));
}

void note_file_out_of_memory(const char* path) noexcept {
  try {
    note_file_failure(path, kNotEnoughMemoryReason);
  } catch (const std::bad_alloc&) {
    memory_note_lost = true;
  }
}

void forget_file_failure(const char* path) {
  memory_note_lost = false;
  if (!failure_notes.notes.empty()) drop(key_of(path));
}

std::string take_file_failure(const char* path) {
  const bool lost = std::exchange(memory_note_lost, false);
  if (!failure_notes.notes.empty()) {
    const std::string key = key_of(path);
    auto& notes = failure_notes.notes;
    for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
      if (it->first != key) continue;
      std::string reason = std::move(it->second);
      drop(key);
      return reason;
    }
  }
  return lost ? kNotEnoughMemoryReason : "";
}

void reset_file_failures() {
  failure_notes = FileFailureNotes{};
  memory_note_lost = false;
}

std::string file_error_reason(const char* path, int error_number, FileUse use) {
  const bool writing = use == FileUse::kWrite;
  // Where the path itself stands in the way of a new file, what stands there says more than the number.
  if (writing && (error_number == EACCES || error_number == EPERM || error_number == EROFS ||
                  error_number == ENOENT || error_number == ENOTDIR || error_number == ENAMETOOLONG ||
                  error_number == EISDIR || error_number == ENXIO)) {
    const std::string seen = write_obstacle(path);
    if (!seen.empty()) return seen;
  }
  switch (error_number) {
    case ENOENT: return writing ? "A folder of its path is missing and could not be made." : "There is no such file.";
    case ENOTDIR: return "A name along its path is a file, not a folder.";
    case EISDIR: return "It is a folder, not a file.";
    case EACCES:
    case EPERM:
      return writing ? "You may not write to this file; it stays as it was." : "You may not read this file.";
    case EROFS: return "Its file system is mounted read-only.";
    case ENOSPC: return "The disk is full.";
#ifdef EDQUOT
    case EDQUOT: return "Your disk quota is used up.";
#endif
    case EFBIG: return "It would be larger than the system lets a file grow.";
    case EIO: return writing ? "The disk failed while it was written." : "The disk failed while it was read.";
    case ENXIO:
      return not_a_file(path) == NotAFile::kNamedPipe ? not_a_file_reason(NotAFile::kNamedPipe)
                                                      : "There is no such device.";
    case EPIPE: return "Its reader has gone.";
    case ELOOP: return "Its symbolic links lead round in a loop.";
    case ENAMETOOLONG: return "The name is too long for the system.";
    case EMFILE:
    case ENFILE: return "Too many files are open.";
    case ENOMEM: return kNotEnoughMemoryReason;
    case ETXTBSY: return "It is a program that is running.";
    case EBUSY: return "The system is using it.";
    default: return format_text("The system says: %s.", std::strerror(error_number));
  }
}

std::string unreachable_reason(const char* path, int error_number) {
  // Looking at a path needs leave to pass through each of its folders, not to read the file.
  if (error_number == EACCES) return "You may not look into a folder of its path.";
  return file_error_reason(path, error_number, FileUse::kRead);
}

std::string read_obstacle(const char* path) {
  if (!path || !*path) return "";
  char resolved[4096];
  if (!resolve_path(path, resolved, sizeof resolved)) return "The name is too long for the system.";
  if (const int error_number = system_path_error(resolved)) return unreachable_reason(path, error_number);
  if (const char* what = not_a_file_reason(path)) return what;
  if (!system_can_read(resolved)) return "You may not read this file.";
  return "";
}

std::string write_obstacle(const char* path) {
  if (!path || !*path) return "";
  const NotAFile what = not_a_file(path);
  // A device is written to as it is; a pipe only when a program reads it, which would be said of it otherwise.
  if (what != NotAFile::kNone && what != NotAFile::kDevice) return not_a_file_reason(what);
  if (what == NotAFile::kNone && stand_in_write_protected(path)) {
    return "You may not write to this file; it stays as it was.";
  }
  const NewFileCheck check = check_new_file(path);
  if (check.problem != kNewFileFine) return new_file_problem(check);
  char resolved[4096];
  if (!resolve_path(path, resolved, sizeof resolved)) return "The name is too long for the system.";
  // A file where a folder of the path should be: the folder cannot be made.
  std::string up = resolved;
  for (size_t slash = up.find_last_of('/'); slash != std::string::npos && slash > 0; slash = up.find_last_of('/')) {
    up.resize(slash);
    const SystemFileStatus status = system_file_status(up.c_str());
    if (status.kind == kSystemNothing) continue;
    if (status.kind != kSystemFolder) return "A name along its path is a file, not a folder.";
    break;
  }
  return "";
}
