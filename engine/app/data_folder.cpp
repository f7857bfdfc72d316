// The folder of the program's own data files once the program is installed.
#include "engine/app/data_folder.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/host/system.h"

// The data folder relative to the installed program's folder; the build sets it from the installation's folders.
#ifndef DALVENOR_DATA_FROM_PROGRAM
#define DALVENOR_DATA_FROM_PROGRAM "../share/dalvenor"
#endif

bool installed_data_folder_of(const char* program_folder, char* out, size_t size) {
  if (!program_folder || !program_folder[0]) return false;
  // The program's folder is the one its file really lies in, so that ".." is taken as the system takes it.
  std::string folder =
      (std::filesystem::path(program_folder) / DALVENOR_DATA_FROM_PROGRAM).lexically_normal().string();
  if (folder.empty() || system_file_status(folder.c_str()).kind != kSystemFolder) return false;
  if (folder.back() != '/') folder += '/';
  if (folder.size() + 1 > size) return false;
  std::memcpy(out, folder.c_str(), folder.size() + 1);
  return true;
}

bool find_installed_data_folder(char* out, size_t size) {
  char program[4096];
  return system_program_folder(program, sizeof program) && installed_data_folder_of(program, out, size);
}
