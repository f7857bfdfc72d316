// Stopping the program when it is interrupted (Ctrl-C, SIGINT), asked to end (SIGTERM) or loses its terminal (SIGHUP,
// as a closing terminal window sends it). The first such signal is only recorded: the engine's abort polls then see a
// stop, what runs stops as at the user's own stop, and the program ends by that signal once it has stopped cleanly. A
// second signal ends the program at once, removing first the files that nobody would want to find (the hidden
// stand-in of a picture being saved); a SIGHUP after a SIGHUP is the same hang-up told again, and ends nothing.
#pragma once

#include <signal.h>

#include <csignal>
#include <cstddef>
#include <cstdint>

// Installs the handlers of SIGINT, SIGTERM and SIGHUP. Call once, early; the fatal signals' reports (crash_report.h)
// are not touched. A write into a pipe whose reader has gone then fails (EPIPE) instead of ending the program by
// SIGPIPE; a program started from here gets SIGPIPE's default action all the same.
void install_interrupt_signals();
// Gives the signals back the handlers they had before install_interrupt_signals, and forgets a signal received.
void remove_interrupt_signals();

// The first interrupting signal received, set by the handler only. Read it through interrupt_signal.
extern volatile std::sig_atomic_t interrupt_received;
// The number of the first interrupting signal received (SIGINT, SIGTERM or SIGHUP), or 0. Inline: the engine's abort
// polls ask it at every step of a render.
inline int interrupt_signal() { return interrupt_received; }
// A descriptor that becomes readable when the first signal comes, for an event loop that waits for input to wake on
// (drain_interrupt_wake takes what it holds); -1 before install_interrupt_signals or when none could be made.
int interrupt_wake_descriptor();
// Reads what the wake descriptor holds, so that it wakes the loop no more.
void drain_interrupt_wake();
// A descriptor that is readable from the first signal on and stays so (nothing drains it), for any wait of any thread
// that the first signal must end: a wait in poll() on it wakes however the signal came; -1 before
// install_interrupt_signals or when none could be made.
int interrupt_stop_descriptor();
// "SIGINT", "SIGTERM" or "SIGHUP" for the signal received; empty when none was.
const char* interrupt_signal_name();
// The room a registration has for its path, with its end: every path the system takes (PATH_MAX).
constexpr size_t kSuddenEndPathBytes = 4096;
// The file at path, of that identity (device and inode), is removed should a second signal end the program while it
// is registered, and only while its name still leads to that file. For a file being written that nobody would want if
// the program ended before it was complete. Returns the registration (-1 when none is free: the file is then left).
int32_t remove_on_sudden_end(const char* path, uint64_t device, uint64_t inode);
// For a file that must be registered at a step where nothing may wait or fail (inside a SuddenEndHold): takes a
// registration beforehand, to be filled by register_for_sudden_end. It is one of the free ones, else one kept in
// reserve for this, which is waited for while another such step holds it; so it is always had. Taken, it removes
// nothing until it is filled. Call it outside the hold, and end it with keep_on_sudden_end.
int32_t reserve_sudden_end();
// Fills a registration taken by reserve_sudden_end with the file at path (shorter than kSuddenEndPathBytes, as every
// path the system takes is), of that identity, as remove_on_sudden_end would: from now on a second signal removes it.
// false, and nothing registered, for a longer path.
bool register_for_sudden_end(int32_t reserved, const char* path, uint64_t device, uint64_t inode);
// Ends a registration of remove_on_sudden_end or reserve_sudden_end (harmless for -1).
void keep_on_sudden_end(int32_t registration);
// Held over a step that a second signal must not cut in two, and nothing else: the making of a file and its
// registration by remove_on_sudden_end (a file left unregistered would stay), or the copy of a new file into an
// existing one in place (a file cut off in the middle would be neither the old one nor the new). The signals are held
// off in this thread, and a second one that another thread takes meanwhile ends the program (the registered files
// removed) only once the holder is let go; a second signal that came before the hold ends the program at once,
// before the step. Keep the step to file work that goes on by itself (an exclusive create, writes into a regular
// file): a wait inside for something else would hold off the signals that end it. errno is kept.
class SuddenEndHold {
 public:
  SuddenEndHold();
  ~SuddenEndHold();
  SuddenEndHold(const SuddenEndHold&) = delete;
  SuddenEndHold& operator=(const SuddenEndHold&) = delete;

 private:
  sigset_t before_{};
  bool held_ = false;
};

// Ends the program by the signal received, as if it had not been caught: standard output and error are flushed, the
// signal's default action is restored and the signal raised again, so that whoever started the program (a shell)
// sees a death by that signal (status 128 and its number). Returns only when no signal was received.
void end_by_interrupt_signal();
