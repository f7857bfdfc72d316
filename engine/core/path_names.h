// Small path helpers used around the file requester: extension, trailing backslash and folder split.
#pragma once

#include <cstddef>
#include <cstdint>

// Capacity assumed for the name, folder and path buffers these helpers write into.
constexpr size_t kPathBufferSize = 256;

// The size of a buffer that holds any whole path this system opens, with its terminating zero: names kept in
// memory (pictures, texture maps) are held in buffers of this size, whatever fields the files keep for them.
constexpr size_t kWholePathSize = 4096;

// True for the characters that end a folder part: "\", "/" and the drive colon.
inline bool is_path_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Appends the extension (with its dot) unless the last path component already has a dot.
// The buffer holds kPathBufferSize bytes; an extension that would not fit is not appended.
// 1 when the path ends with an extension (its own or the one appended), 0 when it was left without one.
int32_t add_extension(char* path, const char* extension);
int32_t add_extension(char* path, size_t size, const char* extension);

// True for a whole path: one that starts at the root ("\" or "/") or with a drive letter ("C:").
inline bool is_whole_path(const char* path) {
  return path[0] == '/' || path[0] == '\\' || (path[0] && path[1] == ':');
}

// Appends "\" unless the folder is empty or ends in ":", "\" or "/"; 1 when appended, else 0.
// The buffer holds kPathBufferSize bytes; a full buffer is left unchanged (result 0).
int32_t append_backslash(char* folder);
int32_t append_backslash(char* folder, size_t size);

// Splits the path at its last backslash (or "/"): the folder gets the text before it, the path
// keeps the text after it. Without one but with a colon: the folder gets the text up to and
// including the last colon, the path keeps the rest. Otherwise nothing changes.
// The folder buffer holds kPathBufferSize bytes.
void split_path(char* folder, char* path);
void split_path(char* folder, size_t folder_size, char* path);
