// File utilities every file command uses: existence test, creating a path's folders, asking before replacing.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 when the path names an existing file or folder, else 0.
int32_t file_exists(const char* path);
// file_exists that also gives the path as resolve_path spells it (out, out_size bytes); 0 as well when the spelling
// does not fit.
int32_t find_existing_path(const char* path, char* out, size_t out_size);
// Creates the folder named by the text before each "\" or "/" of the path, from the left; the part
// after the last separator is the file name and is not created. Folders that exist or cannot be
// made, and drive prefixes such as "D:", are passed over. Only the first 4095 characters count.
void make_path_dirs(const char* path);
// Asks "Replace <path> ?" with "Replace" and "Cancel"; 1 for Replace, 0 otherwise. A folder of that name is
// not asked about: it is refused with a message that names it and says so (0), as no file can take its name.
int32_t confirm_replace(const char* path);
