// The common file and landscape messages shown as one-button requesters.
#include "engine/files/file_messages.h"

#include <string>

#include "engine/core/path_names.h"
#include "engine/core/text.h"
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
  }
  requester(text.c_str(), "  OK  ", nullptr);
  return 0;
}

int32_t plain_message(const char* text) {
  requester(text, "  OK  ", nullptr);
  return 0;
}
}  // namespace

// A path that names no file (a named pipe, a device, a folder) was refused by the reader: the message says so.
int32_t msg_error_opening(const char* path) { return file_message("Error opening file:", path, not_a_file_reason(path)); }
int32_t msg_error_reading(const char* path) { return file_message("Error reading file:", path, not_a_file_reason(path)); }
int32_t msg_error_opening_because(const char* path, const char* why) {
  return why ? file_message("Error opening file:", path, why) : msg_error_opening(path);
}
int32_t msg_error_reading_because(const char* path, const char* why) {
  return why ? file_message("Error reading file:", path, why) : msg_error_reading(path);
}
int32_t msg_error_writing(const char* path) { return file_message("Error writing file:", path); }
// A file of another kind, or a landscape that does not fit the grid, is a load that failed as any other: named and
// counted, so that an unattended run fails for it.
int32_t not_a_landscape_msg(const char* path) {
  return file_message("Error reading file:", path, "Not a Dalvenor Landscape file.");
}
int32_t msg_file_too_big(const char* path) { return file_message("Error reading file:", path, "Landscape file too big!"); }
int32_t msg_view_buffer_unavailable() { return plain_message("View buffer not available!"); }
int32_t msg_landscape_outside_region() {
  ++file_errors_shown;
  return plain_message("Landscape outside of current region!");
}
