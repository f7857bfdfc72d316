// Path helpers: add an extension, append a trailing backslash, split a path into folder and name.
#include "engine/core/path_names.h"

#include <cstring>

// Edits path texts in place. The forms without a size pass kPathBufferSize to the sized ones,
// which do the work, so a smaller buffer needs the sized call. An addition that does not fit is
// dropped whole, while a folder part is cut to fit.
int32_t add_extension(char* path, const char* extension) { return add_extension(path, kPathBufferSize, extension); }

int32_t add_extension(char* path, size_t size, const char* extension) {
  if (!path || !extension || size == 0) return 0;
  const size_t len = strnlen(path, size);
  if (len >= size) return 0;  // not terminated inside its buffer: leave it alone
  // Scanning back from the end stops at a separator, so the dot in "maps.old\hill" does not count
  // as an extension.
  for (size_t i = len; i > 0; --i) {
    const char c = path[i - 1];
    if (c == '.') return 1;
    if (is_path_separator(c)) break;
  }
  const size_t ext_len = std::strlen(extension);
  if (len + ext_len + 1 > size) return 0;
  std::memcpy(path + len, extension, ext_len + 1);
  return 1;
}

int32_t append_backslash(char* folder) { return append_backslash(folder, kPathBufferSize); }

int32_t append_backslash(char* folder, size_t size) {
  if (!folder || size == 0) return 0;
  const size_t len = strnlen(folder, size);
  // Room is needed for the backslash and a new terminator: with 256 bytes, 254 characters still
  // fit.
  if (len == 0 || len + 2 > size) return 0;
  const char last = folder[len - 1];
  if (is_path_separator(last)) return 0;
  folder[len] = '\\';
  folder[len + 1] = 0;
  return 1;
}

void split_path(char* folder, char* path) { split_path(folder, kPathBufferSize, path); }

void split_path(char* folder, size_t folder_size, char* path) {
  if (!folder || !path || folder_size == 0) return;
  const char* slash = nullptr;
  const char* colon = nullptr;
  for (const char* p = path; *p; ++p) {
    if (*p == '\\' || *p == '/') slash = p;
    else if (*p == ':') colon = p;
  }
  // A slash wins over any colon: "C:pics\a.bmp" splits into "C:pics" and "a.bmp".
  const char* cut = slash ? slash : colon;
  if (!cut) return;
  // The folder keeps the colon but not the backslash.
  size_t folder_len = static_cast<size_t>(cut - path) + (slash ? 0 : 1);
  if (folder_len >= folder_size) folder_len = folder_size - 1;
  std::memmove(folder, path, folder_len);
  folder[folder_len] = 0;
  const char* rest = cut + 1;
  // The tail moves within its own buffer and can overlap itself, hence memmove.
  std::memmove(path, rest, std::strlen(rest) + 1);
}
