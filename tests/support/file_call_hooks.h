// Test support: the test program's fwrite and fsync, which first do what a test armed for a chosen call: the stream
// write that comes after a count of others, or the first write or sync of a chosen file, by whatever name it is open.
#pragma once

#include <string>

// Does action at the stream write that comes after writes_before others, whatever file they go to.
void arm_at_write(int writes_before, void (*action)());
// Whether the action armed by arm_at_write still waits for its write.
bool write_armed();

// The calls a file can be armed for: a stream write into it, or a sync of it.
enum class FileCall { kWrite, kSync };
// Does action at the first call of that kind for the file that path leads to now (its device and inode).
void arm_at_file_call(FileCall call, const std::string& path, void (*action)());
// Whether the action armed by arm_at_file_call still waits for its call.
bool file_call_armed();
