// What the engine is running: the command and the script line, kept as text in fixed buffers so that the
// report of an abnormal end (crash_report.h), a signal handler among them, can print it as it stands.
#pragma once

#include <cstdint>
#include <string>

// The record the dispatcher and the script runner write and the reports read. An empty text means none runs.
struct RunningWork {
  char command[160];  // command 1160 (x 0, y 0) from panel "Light"
  // script "/home/me/a.scr" line 12: Render. A whole path of 4,095 bytes and a line of 255, each of its bytes
  // shown escaped in four characters, fit: the report names the script whole.
  char script[18 * 1024];
};
extern RunningWork running_work;

// The record as it stood where an exception was thrown: the scopes an exception leaves keep it here before they
// undo their part, so that a report made once the exception was caught further up names what was running. Kept
// only until the next command, script or script line starts.
extern RunningWork running_work_at_exception;
extern bool running_work_at_exception_kept;

// Names a command in the record while it runs; the text before it comes back when it ends. source names where
// the command came from (a panel's title), or is null.
class RunningCommand {
 public:
  RunningCommand(uint32_t command, int32_t x, int32_t y, const char* source);
  ~RunningCommand();
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

 private:
  char before_[sizeof RunningWork::command];
  int exceptions_at_start_;
};

// Names a script in the record while it runs, and each line as it starts (line); the text before it comes back
// when the script ends. path must live as long as the scope.
class RunningScript {
 public:
  explicit RunningScript(const char* path);
  ~RunningScript();
  RunningScript(const RunningScript&) = delete;
  RunningScript& operator=(const RunningScript&) = delete;
  // The line being run: its number (the header is line 1) and its text.
  void line(int32_t number, const char* text);

 private:
  const char* path_;
  std::string before_;
  int exceptions_at_start_;
};
