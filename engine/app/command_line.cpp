// Taking the program's arguments (as the system hands them over, or split from a line), and the options that steer
// unattended rendering.
#include "engine/app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/script/script_runner.h"
#include "engine/core/settings.h"
#include "engine/core/text.h"

int32_t startup_argc = 0;
char* startup_argv[kMaxStartupArgs];
char command_line_buffer[kCommandLineSize];
char program_path[kCommandLineSize];
char command_line_refused[kCommandLineSize];
int32_t command_line_refused_count = 0;
int32_t command_line_refused_named = 0;
int32_t command_line_too_long_count = 0;
size_t command_line_too_long_length = 0;
char command_line_too_long[kTooLongShownSize];

namespace {

// A line given with set_command_line waits to be split; arguments given one by one are in place already.
bool line_to_split = false;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Copies at most size - 1 characters and always terminates.
void copy_cut(char* out, size_t size, const char* in, size_t length) {
  if (length > size - 1) length = size - 1;
  std::memcpy(out, in, length);
  out[length] = 0;
}

// Argument 0 of a line: quoted or up to the first blank.
void program_of(const char* line, char* out, size_t size) {
  while (is_blank(*line)) ++line;
  if (*line == '"') {
    ++line;
    const char* end = std::strchr(line, '"');
    copy_cut(out, size, line, end ? static_cast<size_t>(end - line) : std::strlen(line));
    return;
  }
  size_t n = 0;
  while (line[n] && !is_blank(line[n])) ++n;
  copy_cut(out, size, line, n);
}

// Adds an argument to the refused ones: named whole when it fits in what the buffer has left, else only counted. The
// names are the first ones refused, in order: once one is left out, so is every one after it, so that the count of
// those not named follows the last one named.
void refuse_argument(const char* argument, size_t length) {
  const bool earlier_left_out = command_line_refused_named < command_line_refused_count;
  ++command_line_refused_count;
  if (earlier_left_out) return;
  const size_t used = std::strlen(command_line_refused);
  const size_t separator = used ? 1 : 0;
  if (used + separator + length >= sizeof command_line_refused) return;
  char* out = command_line_refused + used;
  if (separator) *out++ = ' ';
  copy_cut(out, sizeof command_line_refused - (out - command_line_refused), argument, length);
  ++command_line_refused_named;
}

// How much of a too-long argument a message shows: its beginning, where an option's letter and a path's first
// folders are, and its end, where the file's name is.
constexpr size_t kShownHeadBytes = 60;
constexpr size_t kShownTailBytes = 24;

// Notes an argument longer than the longest path; the first is kept, shortened, for the message.
void note_too_long(const char* argument, size_t length) {
  if (command_line_too_long_count++ > 0) return;
  command_line_too_long_length = length;
  const std::string_view text(argument, length);
  const std::string_view head = cut_whole_characters(text, kShownHeadBytes);
  // The end starts at a character's first byte: bytes that continue a character are passed over.
  size_t tail = length - kShownTailBytes;
  for (int i = 0; i < 3 && (static_cast<unsigned char>(argument[tail]) & 0xC0) == 0x80; ++i) ++tail;
  const std::string shown = std::string(head) + "..." + std::string(text.substr(tail));
  copy_cut(command_line_too_long, sizeof command_line_too_long, shown.c_str(), shown.size());
}

// Forgets the arguments noted from an earlier line or argument vector.
void clear_noted_arguments() {
  command_line_refused[0] = 0;
  command_line_refused_count = 0;
  command_line_refused_named = 0;
  command_line_too_long[0] = 0;
  command_line_too_long_count = 0;
  command_line_too_long_length = 0;
}

bool too_long(size_t length) { return length > static_cast<size_t>(kCommandLinePathMax); }

}  // namespace

void set_command_line(const char* line) {
  if (!line) line = "";
  clear_noted_arguments();
  startup_argc = 0;
  copy_cut(command_line_buffer, sizeof command_line_buffer, line, std::strlen(line));
  program_of(line, program_path, sizeof program_path);
  line_to_split = true;
}

void set_command_line_args(int32_t argc, const char* const* argv) {
  clear_noted_arguments();
  command_line_buffer[0] = 0;
  program_path[0] = 0;
  startup_argc = 0;
  line_to_split = false;
  // Each argument taken is copied whole behind the one before, with its terminating zero: sixteen arguments of
  // the longest path always fit.
  size_t used = 0;
  for (int32_t i = 0; i < argc && argv && argv[i]; ++i) {
    const char* a = argv[i];
    const size_t len = std::strlen(a);
    if (too_long(len)) {
      note_too_long(a, len);
      continue;
    }
    if (startup_argc >= kMaxStartupArgs || used + len + 1 > sizeof command_line_buffer) {
      refuse_argument(a, len);  // never half an argument: the whole argument is refused
      continue;
    }
    char* stored = command_line_buffer + used;
    std::memcpy(stored, a, len + 1);
    used += len + 1;
    startup_argv[startup_argc++] = stored;
    if (i == 0) copy_cut(program_path, sizeof program_path, a, len);
  }
}

int32_t split_command_line(char* line, char** argv, int32_t max_args) {
  return split_command_line_rest(line, argv, max_args, nullptr);
}

int32_t split_command_line_rest(char* line, char** argv, int32_t max_args, char** rest) {
  int32_t count = 0;
  if (rest) *rest = line;
  if (!line || !argv) return 0;
  char* p = line;
  while (*p && count < max_args) {
    if (is_blank(*p)) {
      *p++ = 0;
      continue;
    }
    if (*p == '"') {
      char* start = p + 1;
      char* end = start;
      while (*end && *end != '"') ++end;
      argv[count++] = start;
      if (!*end) {  // an unterminated quote runs to the end of the line
        p = end;
        break;
      }
      *end = 0;
      p = end + 1;
      continue;
    }
    argv[count++] = p;
    while (*p && !is_blank(*p)) ++p;
    if (!*p) break;
    *p++ = 0;
  }
  if (rest) *rest = p;
  return count;
}

void take_startup_arguments() {
  if (!line_to_split) return;
  line_to_split = false;
  char* rest = nullptr;
  startup_argc = split_command_line_rest(command_line_buffer, startup_argv, kMaxStartupArgs, &rest);
  for (int32_t i = 0; i < startup_argc; ++i) {
    const size_t length = std::strlen(startup_argv[i]);
    if (too_long(length)) note_too_long(startup_argv[i], length);
  }
  // Whatever follows the sixteenth argument is refused, argument by argument.
  while (rest && *rest) {
    char* more[1];
    char* next = nullptr;
    if (split_command_line_rest(rest, more, 1, &next) == 1) {
      const size_t length = std::strlen(more[0]);
      if (too_long(length)) note_too_long(more[0], length);
      else refuse_argument(more[0], length);
    }
    if (next == rest) break;
    rest = next;
  }
}

std::string too_long_argument_message() {
  const std::string shown = visible_text(command_line_too_long);
  const std::string why =
      format_text("%zu bytes, and at most %d are taken. Nothing of the command line was used:\n\"%s\"",
                  command_line_too_long_length, kCommandLinePathMax, shown.c_str());
  if (command_line_too_long_count == 1) return "Argument too long: it has " + why;
  return format_text("%d arguments too long; the first has ", command_line_too_long_count) + why;
}

bool is_option_argument(const char* argument) { return argument && argument[0] == '-'; }

namespace {
// The output kind the letter after "-t" names; 0 for a letter that names none.
int32_t output_kind_of(char letter) {
  switch (letter) {
    case 't': case 'T': return kOutputTargaSeries;
    case 'j': case 'J': return kOutputJpegSeries;
    case 'b': case 'B': return kOutputBmpSeries;
    case 'f': case 'F': return kOutputFlc;
    case 'a': case 'A': return kOutputAvi;
    case 'v': case 'V': return kOutputFrameSequence;
    default: return 0;
  }
}
}  // namespace

void apply_option(const char* argument, char* base_name) {
  if (!is_option_argument(argument)) return;
  const char kind = argument[1];
  if (kind == 'o' || kind == 'O') {
    copy_cut(base_name, kCommandLineSize, argument + 2, std::strlen(argument + 2));
    return;
  }
  if (kind != 't' && kind != 'T') return;
  if (const int32_t output = output_kind_of(argument[2])) animation_state.animation_output = output;
}

const char kCommandLineUsage[] =
    "Usage: dalvenor [options] [file ...]\n"
    "  -b          render unattended, without windows\n"
    "  -o<name>    base name of the frames saved\n"
    "  -t<letter>  output kind: t Targa, j JPEG or b BMP series, f FLC, a AVI, v frame-sequence file\n"
    "  -h, --help  show this list and end\n"
    "  file        a script (.scr) is run, a landscape (.d4s, .dem) is loaded\n";

namespace {
bool known_option(const char* a) {
  if (std::strcmp(a, "-b") == 0) return true;
  if (a[1] == 'o' || a[1] == 'O') return true;
  if ((a[1] == 't' || a[1] == 'T') && a[2] != 0 && a[3] == 0) return output_kind_of(a[2]) != 0;
  return false;
}
}  // namespace

int32_t command_line_options_known(int32_t argc, const char* const* argv, char* message, size_t size) {
  for (int32_t i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!a || !is_option_argument(a) || known_option(a)) continue;
    if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0) {
      if (message && size > 0) std::snprintf(message, size, "%s", kCommandLineUsage);
      return kCommandLineHelp;
    }
    // The option is shown as typed, but for control bytes, which reach the terminal as visible escapes.
    if (message && size > 0)
      std::snprintf(message, size, "Unknown option: %s\n%s", visible_text(a).c_str(), kCommandLineUsage);
    return kCommandLineUnknownOption;
  }
  return kCommandLineRun;
}
