// Shared objects beside the program, opened through the system's dynamic loader.
#include "engine/host/program_modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

// The module folder relative to the installed program's folder; the build sets it from the installation's folders.
#ifndef DALVENOR_MODULES_FROM_PROGRAM
#define DALVENOR_MODULES_FROM_PROGRAM "../lib/dalvenor"
#endif

namespace {

// The folder of the running program's own file with its closing "/"; empty when it cannot be read.
std::string program_folder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  const std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

// The folders a module is looked for in, in order: the program's own folder (the program as built, or copied with
// its modules beside it), then the installation's module folder found from it ("<prefix>/bin/" gives
// "<prefix>/lib/dalvenor/"). The program's folder is the one its file really lies in, so ".." is the system's.
std::vector<std::string> module_folders() {
  const std::string folder = program_folder();
  if (folder.empty()) return {};
  std::string installed = (std::filesystem::path(folder) / DALVENOR_MODULES_FROM_PROGRAM).lexically_normal().string();
  if (!installed.empty() && installed.back() != '/') installed += '/';
  return {folder, installed};
}

// Whether the loader's words say that it could not have memory: it maps every library it loads, and a mapping the
// system refuses for want of address space is said so, without the system's error number.
bool loader_short_of_memory(const char* why) {
  if (!why) return false;
  static const char* const kMemoryWords[] = {"failed to map segment", "cannot map zero-fill pages",
                                             "cannot allocate memory", "Cannot allocate memory", "out of memory"};
  for (const char* words : kMemoryWords) {
    if (std::strstr(why, words)) return true;
  }
  return false;
}

}  // namespace

void* open_program_module(const char* file_name, std::string* error, bool* no_memory) {
  // Symbols are bound as the module opens, so that a missing one is reported here and not as a crash later; the
  // module's own symbols stay its own.
  constexpr int kFlags = RTLD_NOW | RTLD_LOCAL;
  if (no_memory) *no_memory = false;
  std::string found_error;
  std::string looked_in;
  for (const std::string& folder : module_folders()) {
    const std::string path = folder + file_name;
    looked_in += (looked_in.empty() ? "" : ", ") + folder;
    if (access(path.c_str(), F_OK) != 0) continue;
    if (void* module = dlopen(path.c_str(), kFlags)) return module;
    const char* why = dlerror();
    if (no_memory && loader_short_of_memory(why)) *no_memory = true;
    if (found_error.empty()) found_error = why ? why : path;
  }
  if (void* module = dlopen(file_name, kFlags)) return module;
  if (error || no_memory) {
    const char* why = dlerror();
    if (no_memory && found_error.empty() && loader_short_of_memory(why)) *no_memory = true;
    if (!error) return nullptr;
    // A module found in its folder that failed to open says more than the failed search after it; a module found
    // nowhere is reported with the folders it was looked for in.
    if (!found_error.empty()) {
      *error = found_error;
    } else {
      *error = why ? why : file_name;
      if (!looked_in.empty()) *error += "; not in " + looked_in;
    }
  }
  return nullptr;
}

void* program_module_symbol(void* module, const char* name) { return module ? dlsym(module, name) : nullptr; }

void* loaded_library_symbol(const char* library, const char* name) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return nullptr;
  void* symbol = dlsym(handle, name);
  dlclose(handle);  // the library stays loaded by those that loaded it
  return symbol;
}
