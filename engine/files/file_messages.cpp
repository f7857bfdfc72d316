// The common file and landscape messages shown as one-button requesters.
#include "engine/files/file_messages.h"

#include <cstdio>
#include <string>

#include "engine/core/path_names.h"
#include "engine/core/text.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_open.h"
#include "engine/host/system.h"
#include "engine/ui/requesters.h"

int32_t file_errors_shown = 0;

std::string path_for_message(const char* path) {
  const std::string given = path ? path : "";
  if (given.empty() || is_whole_path(given.c_str())) return given;
  char folder[4096];
  if (!system_current_folder(folder, sizeof folder)) return given;
  std::string shown = folder;
  if (shown.empty() || shown.back() != '/') shown += '/';
  return shown + (given.rfind("./", 0) == 0 ? given.substr(2) : given);
}

namespace {
// why: a line saying why the file was not read, or null.
int32_t file_message(const char* label, const char* path, const char* why = nullptr) {
  ++file_errors_shown;
  std::string text = label;
  if (!path || !path[0]) {
    // No name at all (a script line that names no file): the message says so, rather than quote an empty name or
    // give a reason that fits only a file looked for.
    text += " no file name was given.";
  } else {
    // The path as a file named it may hold any byte: its control bytes are shown escaped, so that the quoted name
    // stays on the message's line and shows what is there.
    text += " \"" + visible_text(path_for_message(path)) + "\"";
    if (why) text += std::string("\n") + why;
    // What was noted of the file is said, or stale once another reason is given.
    forget_file_failure(path);
  }
  requester(text.c_str(), "  OK  ", nullptr);
  return 0;
}

int32_t plain_message(const char* text) {
  requester(text, "  OK  ", nullptr);
  return 0;
}

// What a message says when its caller gives no reason: what was noted where the file failed, else what stands at
// the path now, else what the failure itself tells.
enum class Failed { kOpeningToRead, kOpeningToWrite, kReading, kWriting };

std::string reason_for(const char* path, Failed failed) {
  if (!path || !path[0]) return "";
  std::string why = take_file_failure(path);
  if (!why.empty()) return why;
  const bool writing = failed == Failed::kOpeningToWrite || failed == Failed::kWriting;
  why = writing ? write_obstacle(path) : read_obstacle(path);
  if (!why.empty()) return why;
  switch (failed) {
    case Failed::kOpeningToRead: return "The system would not open it for reading.";
    case Failed::kOpeningToWrite: return "The system would not open it for writing.";
    case Failed::kReading: return "It is damaged, or not a file of this kind.";
    default: return "The system did not take all of its data.";
  }
}

int32_t message_with_reason(const char* label, const char* path, Failed failed) {
  const std::string why = reason_for(path, failed);
  return file_message(label, path, why.empty() ? nullptr : why.c_str());
}
}  // namespace

std::string reading_failure_reason(const char* path) { return reason_for(path, Failed::kReading); }

int32_t msg_error_opening(const char* path) {
  return message_with_reason("Error opening file:", path, Failed::kOpeningToRead);
}
int32_t msg_error_opening_to_write(const char* path) {
  return message_with_reason("Error opening file:", path, Failed::kOpeningToWrite);
}
int32_t msg_error_reading(const char* path) {
  return message_with_reason("Error reading file:", path, Failed::kReading);
}
int32_t msg_error_opening_because(const char* path, const char* why) {
  if (!why) return msg_error_opening(path);
  return file_message("Error opening file:", path, why);
}
int32_t msg_error_reading_because(const char* path, const char* why) {
  if (!why) return msg_error_reading(path);
  return file_message("Error reading file:", path, why);
}
int32_t msg_error_writing_because(const char* path, const char* why) {
  if (!why) return msg_error_writing(path);
  return file_message("Error writing file:", path, why);
}
int32_t msg_error_writing(const char* path) {
  return message_with_reason("Error writing file:", path, Failed::kWriting);
}
// A file of another kind, or a landscape that does not fit the grid, is a load that failed as any other: named and
// counted, so that an unattended run fails for it.
int32_t not_a_landscape_msg(const char* path) {
  return file_message("Error reading file:", path, "Not a Dalvenor Landscape file.");
}
int32_t msg_file_too_big(const char* path) { return file_message("Error reading file:", path, "Landscape file too big!"); }
int32_t msg_file_too_big_for_memory(const char* path, int32_t columns, int32_t rows) {
  char why[128];  // in a fixed buffer: memory has just run out
  std::snprintf(why, sizeof why, "Landscape file too big! There is not enough memory for its %d by %d samples.",
                static_cast<int>(columns), static_cast<int>(rows));
  return file_message("Error reading file:", path, why);
}
int32_t msg_view_buffer_unavailable() { return plain_message("View buffer not available!"); }
int32_t msg_landscape_outside_region() {
  ++file_errors_shown;
  return plain_message("Landscape outside of current region!");
}
