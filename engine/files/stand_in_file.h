// A new file that stands in for a file while it is written, and takes that file's place once it is complete.
//
// The stand-in is made in the target's folder, exclusively, under a name that nothing has yet: a hidden
// ".<name>.XXXXXX" for a file written at once (a picture, a landscape), or "<name>.partial" (else "<name>.2.partial",
// "<name>.3.partial", ...) for an animation, whose frames the user is told of when it cannot be finished. It takes
// what the target was: a symbolic link is followed (the stand-in goes beside the file the link leads to, which it
// replaces, and the link stays), a replaced file's permissions (and owner and group where allowed) are the stand-in's
// before anything is written into it, a file known by several names is filled in place at the end so that every name
// sees the new data (only once the room for the new data is sure, so that no lack of room can leave the old data half
// overwritten), and what is not a regular file (a device, a pipe) cannot be replaced: it is opened for writing only
// and takes the whole new file at the end, which is made until then in a file without a name. The stand-in is removed
// or renamed only while its name still leads to the file this record made, so no other file of that name is ever
// touched; a hidden stand-in is removed also when a second interrupting signal ends the program while it is written,
// and any stand-in once it has been copied whole into a file of several names.
// The record is plain data (no destructor), so it may live in functions that hold a recovery point (setjmp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/host/system.h"

// How the stand-in is named.
enum StandInNaming : int32_t {
  kStandInHidden = 0,   // ".<name>.XXXXXX"
  kStandInPartial = 1,  // "<name>.partial", "<name>.2.partial", ...
};

// How a finished stand-in reaches its target.
enum StandInMode : int32_t {
  kStandInRename = 0,  // renamed over the target
  kStandInCopy = 1,    // copied into the target (a file of several names), then removed
  kStandInDirect = 2,  // a pipe or a device: written to, never read; the new file is copied into it whole
};

// The start values are those of a record that was never opened: closing or dropping it closes and releases nothing
// (descriptor 0 and removal registration 0 belong to others).
struct StandInFile {
  FILE* file = nullptr;           // open for reading and writing until closed, else null
  int32_t mode = kStandInRename;  // a StandInMode
  int32_t made = 0;               // 1 while the file at temp is the one this record made
  SystemFileId id{};              // that file's identity
  char target[4096] = {};         // the file to replace, as resolved on this system with its links followed
  char temp[4096] = {};           // the stand-in beside it (empty in direct mode)
  int32_t sudden_end = -1;        // the hidden stand-in's registration for removal at a sudden end, else -1
  // Direct mode only.
  int32_t end = -1;          // the pipe's or device's writing end, else -1
  FILE* aside = nullptr;     // the new file without a name, from stand_in_close until it is copied into the end
  int32_t delivery = 0;      // how the opening or the copy into the end went (a WritingEndResult), 0 before either
  uint64_t delivered = 0;    // bytes of the copy that its reader took
};

// Makes the stand-in for the file at path (its folders created) and opens it; 1, or 0 when it cannot be made (then
// nothing is left). An existing file this process could not open for writing is refused: such a file is never
// replaced. kStandInHidden also refuses a path that a folder has. The usual name is made shorter when the folder's
// file system or the longest whole path would not take it:
// the target's name is cut at its end (never inside a UTF-8 character) before ".partial" or ".XXXXXX", and where
// not even that fits, by "~1", "~2", ... (or a number alone) instead; temp always gives the name made. A pipe or a
// device is opened for writing only, which fails when this process may not write it; a pipe without a reader is
// waited for, until the first interrupting signal (delivery then says kEndInterrupted).
int32_t stand_in_open(StandInFile* s, const char* path, int32_t naming);
// 1 when path (its links followed) is an existing regular file that this process could not open for writing, which
// stand_in_open refuses; else 0.
int32_t stand_in_write_protected(const char* path);
// Flushes, syncs and closes the stand-in; 1 when every byte reached the file.
int32_t stand_in_close(StandInFile* s);
// Puts the closed stand-in in the target's place; 1 done. 0 leaves the stand-in where it was (and the target as it
// was, also a file of several names on a disk without room for the new data). A pipe or a device is given the whole
// new file (delivery and delivered say how that went), waiting for its reader to take it: after the first interrupting
// signal only while the reader takes data and for a few seconds at most (kEndFinishMostMs), before it until that
// signal comes; then nothing is left.
int32_t stand_in_place(StandInFile* s);
// 1 when the stand-in writes into a pipe whose reader has gone; else 0.
int32_t stand_in_reader_gone(const StandInFile* s);
// Closes the stand-in when open and removes it; harmless when nothing is open or made.
void stand_in_discard(StandInFile* s);
// Closes the stand-in when open and leaves it where it is, for the user (a pipe or a device gets nothing).
void stand_in_keep(StandInFile* s);
