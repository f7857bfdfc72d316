// The writing end of a named pipe or a device that a file is written to: opened for writing only, so that a pipe's
// reader going away shows, and written without a wait that outlives the first interrupting signal (SIGINT, SIGTERM,
// SIGHUP) by more than a few seconds.
#pragma once

#include <cstddef>
#include <cstdint>

// How opening or writing a writing end went.
enum WritingEndResult : int32_t {
  kEndWritten = 1,      // every byte went
  kEndReaderGone = 2,   // the pipe's reader has gone (EPIPE)
  kEndInterrupted = 3,  // the first interrupting signal ended the wait for a reader, or for room in the pipe
  kEndStalled = 4,      // finishing after that signal, the reader was too slow: it took nothing for
                        // kEndFinishPatienceMs, or not everything by the finishing writer's time limit
  kEndFailed = 5,       // anything else: it cannot be opened, a device's write error
};

// Finishing after the first signal, how long a reader that takes nothing is waited for.
constexpr int32_t kEndFinishPatienceMs = 2000;
// Finishing after the first signal, the longest the whole hand-over may take, however steadily its reader takes the
// data: a reader that takes a few bytes a second would otherwise hold the program for hours after it was told to end.
constexpr int32_t kEndFinishMostMs = 3000;

// A writer that is finishing (the frames made before the first signal go to the reader) gives its writes and its
// drain one time limit for the whole hand-over: writing_end_finish_limit, asked once the signal has come, at its
// start. A writer that is not finishing gives kEndNotFinishing.
constexpr int64_t kEndNotFinishing = 0;
// The time limit of a finishing hand-over that begins now: kEndFinishMostMs from now.
int64_t writing_end_finish_limit();

// Whether a named pipe without a reader is waited for (as at start) or refused at once. A run from a terminal waits,
// and the first interrupting signal ends the wait; the desktop program refuses, as nothing it shows could end it.
void writing_end_wait_for_readers(bool wait);
// Whether a named pipe without a reader is waited for (the last writing_end_wait_for_readers).
bool writing_end_waits_for_readers();
// Opens the pipe or device at path for writing only; a regular file or a folder is never opened here. A named pipe
// without a reader is waited for until one opens it, a wait that the first interrupting signal ends (unless such
// waits are refused: then it fails at once, errno ENXIO). The descriptor,
// or -1 with *result telling why (kEndInterrupted, kEndFailed).
int writing_end_open(const char* path, int32_t* result);
// Writes the n bytes into the writing end, waiting for room as long as the reader takes them. A wait is ended by the
// first interrupting signal, also one that came before; once it has come, a writer that is finishing (finish_limit
// from writing_end_finish_limit, else kEndNotFinishing) waits instead while the reader takes data, no more than
// kEndFinishPatienceMs for a reader that takes nothing, and never past its time limit. The pipe's reader going away
// ends it at once (never the program by SIGPIPE). A WritingEndResult; *written grows by the bytes that went into the
// pipe or device, less, when the write ends without every byte, what lies unread in the pipe then: what the reader
// has taken.
int32_t writing_end_write(int descriptor, const void* data, size_t n, int64_t finish_limit, uint64_t* written);
// After the last write: waits until a pipe's reader has taken every byte written into it (other kinds: at once), so
// that the reader is known to have got all of them; the waits end as writing_end_write's do, a reader that goes with
// bytes unread with kEndReaderGone (*written then less those bytes).
int32_t writing_end_drain(int descriptor, int64_t finish_limit, uint64_t* written);
// True when the writing end is a pipe that has no reader any more (nothing is written).
bool writing_end_reader_gone(int descriptor);
// Closes the writing end (harmless for -1).
void writing_end_close(int descriptor);
