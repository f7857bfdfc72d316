// Parts of the program kept in shared objects beside it and loaded only when first needed, so that a run that
// never needs them never maps their libraries.
#pragma once

#include <string>

// Opens the shared object file_name from the folder of the running program, else from the module folder of an
// installed program ("<prefix>/lib/dalvenor/" for a program in "<prefix>/bin/"), else by the system's library
// search. Null when none opens it; *error (when given) then tells why, and *no_memory (when given) whether the loader
// could not map the module or a library it needs for want of memory (it may open once memory is there again).
void* open_program_module(const char* file_name, std::string* error, bool* no_memory = nullptr);
// The address of a module's symbol; null when it has none.
void* program_module_symbol(void* module, const char* name);
// The address of a symbol of a library the program has already loaded (its file name, as "libz.so.1"); null when
// that library is not loaded or has no such symbol. The library is never loaded by this.
void* loaded_library_symbol(const char* library, const char* name);
