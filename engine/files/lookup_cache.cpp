// The lookup cache: folder listings and existence answers of one thread, kept while a scope lives.
#include "engine/files/lookup_cache.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/host/thread_end.h"

namespace {

struct ListedEntry {
  std::string name;
  SystemListedKind kind;
};

struct Listing {
  bool readable = false;
  std::vector<ListedEntry> entries;  // in the system's order
};

struct LookupCache {
  int depth = 0;                // scopes open on this thread
  std::string working_folder;   // absolute, no closing separator; empty: relative paths keep their own answers
  std::unordered_map<std::string, Listing> listings;
  std::unordered_map<std::string, bool> exists;
};

constinit thread_local ThreadOwned<LookupCache> owned_cache;

// The calling thread's cache while a scope is open on it, else null.
LookupCache* open_cache() {
  LookupCache* cache = owned_cache.held();
  return cache != nullptr && cache->depth > 0 ? cache : nullptr;
}

// The path as an absolute one when the working folder is known, so that "x" and "<working folder>/x" share answers.
std::string absolute_key(const LookupCache& cache, const std::string& path) {
  if (cache.working_folder.empty() || (!path.empty() && path[0] == '/')) return path;
  if (path.empty() || path == "." || path == "./") return cache.working_folder;
  return cache.working_folder + "/" + path;
}

// The folder's key: absolute where possible, without closing separators (the root stays "/").
std::string folder_key(const LookupCache& cache, const std::string& folder) {
  std::string key = absolute_key(cache, folder);
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

}  // namespace

LookupCacheScope::LookupCacheScope(const char* working_folder) {
  LookupCache& cache = owned_cache.get();
  if (cache.depth++ > 0) return;
  cache.working_folder = working_folder ? working_folder : "";
  while (cache.working_folder.size() > 1 && cache.working_folder.back() == '/') cache.working_folder.pop_back();
  if (!cache.working_folder.empty() && cache.working_folder[0] != '/') cache.working_folder.clear();
}

LookupCacheScope::~LookupCacheScope() {
  LookupCache& cache = *owned_cache.held();
  if (--cache.depth > 0) return;
  cache = LookupCache{};
}

bool lookup_list_folder(const std::string& folder,
                        const std::function<bool(const char* name, SystemListedKind kind)>& visit) {
  LookupCache* const cache = open_cache();
  if (cache == nullptr) return system_list_folder_kinds(folder.c_str(), visit);
  const std::string key = folder_key(*cache, folder);
  auto found = cache->listings.find(key);
  if (found == cache->listings.end()) {
    Listing listing;
    listing.readable = system_list_folder_kinds(folder.c_str(), [&](const char* name, SystemListedKind kind) {
      listing.entries.push_back({name, kind});
      return true;
    });
    found = cache->listings.emplace(key, std::move(listing)).first;
  }
  for (const ListedEntry& e : found->second.entries)
    if (!visit(e.name.c_str(), e.kind)) break;
  return found->second.readable;
}

bool lookup_path_exists(const std::string& path) {
  LookupCache* const cache = open_cache();
  if (cache == nullptr || path.empty()) return system_path_exists(path.c_str());
  // A folder that could be listed exists, with or without a closing separator.
  const auto listed = cache->listings.find(folder_key(*cache, path));
  if (listed != cache->listings.end() && listed->second.readable) return true;
  const std::string key = absolute_key(*cache, path);
  const auto known = cache->exists.find(key);
  if (known != cache->exists.end()) return known->second;
  const bool answer = system_path_exists(path.c_str());
  cache->exists.emplace(key, answer);
  return answer;
}
