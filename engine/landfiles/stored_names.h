// Names of the pictures and texture maps a landscape file refers to: stored relative to the landscape file's own
// folder when they lie inside it, else as whole paths, so that the file finds them from any working folder.
#pragma once

#include <cstddef>
#include <string>

// The name to write into the landscape file at landscape_path for a name in memory (whole, or relative to the working
// folder): relative to the landscape file's folder when the name lies inside it, else a whole path; "/" separates.
// An empty name stays empty, a name with a drive letter stays as it is. The caller checks that it fits its field.
std::string stored_name_for_file(const char* name, const char* landscape_path);

// The name to use for a name stored in the landscape file at landscape_path: a relative name that is found beside the
// landscape file (regardless of letter case, "\" or "/") becomes that whole path, however long the folder's path;
// any other stays as stored, so that a name of an older file is still found from the working folder.
std::string stored_name_resolve(const char* stored, const char* landscape_path);
