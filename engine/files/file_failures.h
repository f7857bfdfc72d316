// Why a file could not be opened, read or written: noted where it failed, and taken by the message that reports it.
#pragma once

#include <cstdint>
#include <new>
#include <string>

// What was being done with a file, for the reason a system error gives.
enum class FileUse : int32_t { kRead, kWrite };

// Notes why the file at path failed (the line a file message shows under the path), in place of any earlier note of
// that file. A path is the same file however it is written (separators, letter case, symbolic links).
void note_file_failure(const char* path, const std::string& reason);
// Notes the system's error number of a call on the file that failed, as its reason (file_error_reason); an error
// number of 0 notes nothing.
void note_file_error(const char* path, int error_number, FileUse use);
// Why a file failed when memory for reading or writing it could not be had.
extern const char kNotEnoughMemoryReason[];  // "There is not enough memory."
// Notes that memory for reading or writing the file at path could not be had. Never throws: when not even the note
// can be kept, the next file message that finds no note of its file says so instead.
void note_file_out_of_memory(const char* path) noexcept;
// Runs work, a reader's or writer's body on the file at path: memory that work could not have (std::bad_alloc) is
// noted for the file and gives failed instead. Whatever work holds must be given back by its destructors.
template <typename Result, typename Work>
Result noting_memory(const char* path, Result failed, Work&& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    note_file_out_of_memory(path);
    return failed;
  }
}
// Forgets the note of the path: each opening of a file starts afresh.
void forget_file_failure(const char* path);
// The note of the path, forgotten once taken; empty when there is none.
std::string take_file_failure(const char* path);
// Forgets every note.
void reset_file_failures();

// Why a call on the file at path failed, from the system's error number: "There is no such file.", "The disk is
// full." and the like; the system's own words for a number without a text of ours.
std::string file_error_reason(const char* path, int error_number, FileUse use);

// Why nothing could be found at path, from the system's error number of looking at it: "There is no such file.", or
// that a folder of its path may not be looked into, and the like.
std::string unreachable_reason(const char* path, int error_number);
// Why the file at path cannot be read, from what stands there now: nothing ("There is no such file."), no file at
// all (a folder, a named pipe, ...), a file this process may not read; empty when it is a file that may be read.
std::string read_obstacle(const char* path);
// Why a file cannot be written at path, from what stands there now: a folder or no file at all, a file this process
// may not write, a name too long, a folder that cannot be written to, a file where a folder of the path should be;
// empty when nothing is seen in the way.
std::string write_obstacle(const char* path);
