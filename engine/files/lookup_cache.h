// Folder listings and existence answers kept while a run of lookups goes on, so that each folder is read once.
#pragma once

#include <functional>
#include <string>

#include "engine/host/system.h"

// While one lives on a thread, that thread's lookups (resolve_path, file_exists) list each folder once and ask
// once whether a path exists, and reuse the answers; when the outermost one ends the answers are dropped, so that
// nothing after it sees a folder as it was before files were made in it. Nothing may make, remove or rename files
// or change the working folder while one lives. working_folder (absolute, a closing separator or not) lets
// relative paths share the answers of the same absolute ones; null or empty keeps them apart. A scope opened
// inside another one only joins it.
class LookupCacheScope {
 public:
  explicit LookupCacheScope(const char* working_folder);
  ~LookupCacheScope();
  LookupCacheScope(const LookupCacheScope&) = delete;
  LookupCacheScope& operator=(const LookupCacheScope&) = delete;
};

// system_list_folder_kinds; while a scope lives, from the listing read the first time the folder was asked for.
bool lookup_list_folder(const std::string& folder,
                        const std::function<bool(const char* name, SystemListedKind kind)>& visit);
// system_path_exists; while a scope lives, from the first answer for the path (a folder listed is known to exist).
bool lookup_path_exists(const std::string& path);
