// The folder of the program's own data files once the program is installed.
#pragma once

#include <cstddef>

// The data folder of an installed program, with a closing "/": the folder the installation puts the data files in
// (the help page, the image-quality presets), found from the folder of the running program's own file
// ("<prefix>/bin/" gives "<prefix>/share/dalvenor/"), when that folder exists. False, out untouched, when it does
// not (a program run from its build folder, or copied elsewhere without the data), or when it does not fit in size
// bytes.
bool find_installed_data_folder(char* out, size_t size);
// The same from the program's folder given (without or with its closing "/").
bool installed_data_folder_of(const char* program_folder, char* out, size_t size);
