// The record of what the engine is running, and the scopes of commands and scripts that write it.
#include "engine/host/running_work.h"

#include <cstdio>
#include <cstring>
#include <exception>

RunningWork running_work;
RunningWork running_work_at_exception;
bool running_work_at_exception_kept = false;

namespace {

// Something new starts: the record an earlier exception left is no longer what runs.
void starting() { running_work_at_exception_kept = false; }

// A scope is left by an exception: the innermost one keeps the record as the exception found it.
void leaving_by_exception() {
  if (running_work_at_exception_kept) return;
  running_work_at_exception = running_work;
  running_work_at_exception_kept = true;
}

template <size_t N>
void copy_text(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from);
}

// The length of a text cut to a record of size bytes (length: its length before the cut), so that it ends on a whole
// UTF-8 character: the bytes of a character that the cut split are left out.
size_t whole_character_length(const char* text, size_t length, size_t size) {
  if (length < size) return length;
  size_t kept = size - 1;
  // The last character's lead byte among the last three bytes kept, and whether all its bytes were kept.
  for (size_t back = 1; back <= 3 && back <= kept; ++back) {
    const unsigned char c = static_cast<unsigned char>(text[kept - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    const size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (needed > back) kept -= back;
    break;
  }
  return kept;
}

}  // namespace

RunningCommand::RunningCommand(uint32_t command, int32_t x, int32_t y, const char* source)
    : exceptions_at_start_(std::uncaught_exceptions()) {
  starting();
  copy_text(before_, running_work.command);
  char text[sizeof running_work.command];
  // The panel's title is a fixed field that need not end in a zero.
  if (source) {
    std::snprintf(text, sizeof text, "command %u (x %d, y %d) from panel \"%.16s\"", command, x, y, source);
  } else {
    std::snprintf(text, sizeof text, "command %u (x %d, y %d)", command, x, y);
  }
  copy_text(running_work.command, text);
}

RunningCommand::~RunningCommand() {
  if (std::uncaught_exceptions() > exceptions_at_start_) leaving_by_exception();
  copy_text(running_work.command, before_);
}

RunningScript::RunningScript(const char* path)
    : path_(path ? path : ""), exceptions_at_start_(std::uncaught_exceptions()) {
  starting();
  before_ = running_work.script;
  const int n = std::snprintf(running_work.script, sizeof running_work.script, "script \"%s\"", path_);
  running_work.script[whole_character_length(running_work.script, n < 0 ? 0 : static_cast<size_t>(n),
                                             sizeof running_work.script)] = 0;
}

RunningScript::~RunningScript() {
  if (std::uncaught_exceptions() > exceptions_at_start_) leaving_by_exception();
  copy_text(running_work.script, before_.c_str());
}

void RunningScript::line(int32_t number, const char* text) {
  starting();
  char* out = running_work.script;
  const int n = std::snprintf(out, sizeof running_work.script, "script \"%s\" line %d: %s", path_, number,
                              text ? text : "");
  // A line is printed as text: its control characters (a CR left at its end, TABs) become blanks.
  const size_t end = whole_character_length(out, n < 0 ? 0 : static_cast<size_t>(n), sizeof running_work.script);
  out[end] = 0;
  for (size_t i = 0; i < end; ++i) {
    if (static_cast<unsigned char>(out[i]) < 32) out[i] = ' ';
  }
}
