// Shared objects beside the program, opened through the system's dynamic loader.
#include "engine/host/program_modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

// The folder of the running program with its closing "/"; empty when it cannot be read.
std::string program_folder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  const std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace

void* open_program_module(const char* file_name, std::string* error) {
  // Symbols are bound as the module opens, so that a missing one is reported here and not as a crash later; the
  // module's own symbols stay its own.
  constexpr int kFlags = RTLD_NOW | RTLD_LOCAL;
  std::string beside_program_error;
  const std::string folder = program_folder();
  if (!folder.empty()) {
    const std::string path = folder + file_name;
    if (access(path.c_str(), F_OK) == 0) {
      if (void* module = dlopen(path.c_str(), kFlags)) return module;
      const char* why = dlerror();
      beside_program_error = why ? why : path;
    }
  }
  if (void* module = dlopen(file_name, kFlags)) return module;
  if (error) {
    const char* why = dlerror();
    // A module found beside the program that failed to open says more than the failed search after it.
    *error = !beside_program_error.empty() ? beside_program_error : (why ? why : file_name);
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
