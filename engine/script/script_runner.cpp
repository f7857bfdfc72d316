// The script runner: counts frame lines, skips to the first frame, executes lines and writes each frame.
#include "engine/script/script_runner.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/script/script_arguments.h"
#include "engine/script/script_frame_ops.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_keywords.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_open.h"
#include "engine/host/frontend_services.h"
#include "engine/host/host.h"
#include "engine/host/running_work.h"
#include "engine/landscape/camera.h"
#include "engine/core/settings.h"
#include "engine/core/text.h"
#include "engine/ui/engine_control.h"
#include "engine/render/render_result.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/requesters.h"

char frame_file_name[kFrameFileNameSize];
ScriptRunFault script_run_fault;

namespace {

constexpr char kScriptHeader[] = "Dalve Script File";
constexpr int32_t kLastFrameNumber = 99999;

enum class LineRead { kLine, kTooLong, kEnd };

// Notes a fault of the line being run; the first one is kept with its line.
void note_fault(int32_t line_number, const char* line) {
  if (script_run_fault.faults++ > 0) return;
  script_run_fault.line_number = line_number;
  std::snprintf(script_run_fault.line, sizeof script_run_fault.line, "%s", line);
  cut_at_newline(script_run_fault.line);
  tabs_to_blanks(script_run_fault.line);
}

// A line as the record of the running work shows it: tabs as blanks, any other control byte escaped.
std::string printable_line(const char* line) {
  char copy[kScriptLineMax + 1];
  std::snprintf(copy, sizeof copy, "%s", line);
  tabs_to_blanks(copy);
  return visible_text(copy);
}

// Counts of the messages that mean a line went wrong.
int32_t messages_so_far() { return script_errors_shown + file_errors_shown + memory_errors_shown; }

// Reads one line into a buffer of kScriptLineMax + 1 characters, without its line end (a CR in front of
// the LF is dropped too). A line that does not fit is read to its end and reported as too long, so that
// its tail is never taken for a line of its own. Bytes are read one by one, so a zero byte inside a line
// cannot hide its line end. ended_by_lf tells whether the line had its LF.
LineRead read_line(FILE* file, char* line, bool* ended_by_lf = nullptr) {
  int32_t n = 0;
  bool too_long = false;
  bool any = false;
  int c;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (n < kScriptLineMax) {
      line[n++] = static_cast<char>(c);
    } else if (c != '\r') {
      too_long = true;
    }
  }
  if (ended_by_lf) *ended_by_lf = c == '\n';
  if (n > 0 && line[n - 1] == '\r' && c == '\n') --n;
  line[n] = 0;
  if (!any) return LineRead::kEnd;
  return too_long ? LineRead::kTooLong : LineRead::kLine;
}

// 1 for a line that produces a frame (keyframe, "Render", "RewriteImage"), as read. A camera line too long to read is
// a frame too: its frame cannot be made, and the run ends there, so that no later frame takes its number. Any other
// long line is skipped and makes none.
int32_t is_frame_line(char* line, LineRead read) {
  if (line_is_numeric(line)) return 1;
  if (read != LineRead::kLine) return 0;
  return classify_script_line(line) != 0 ? 1 : 0;
}

// The header is the whole first line, with its line end.
bool is_header(const char* line, bool ended_by_lf) { return ended_by_lf && std::strcmp(line, kScriptHeader) == 0; }

void report_not_a_script(const char* path) {
  const std::string text = format_text("\"%s\" is not a script file", visible_text(path_for_message(path)).c_str());
  requester(text.c_str(), "  OK  ", nullptr);
}

// The length of a long line's beginning without the character its end cut in two: the line buffer ends after a byte
// count, which may fall inside a UTF-8 character.
size_t whole_characters_of(const char* head) {
  const size_t n = std::strlen(head);
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const unsigned char c = static_cast<unsigned char>(head[n - back]);
    if ((c & 0xC0) == 0x80) continue;  // a byte inside a character: look further back for its first
    // The first byte of a character of two, three or four bytes (0xC0, 0xC1 and 0xF5 on begin none).
    const size_t length = c >= 0xF5 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    return length > back ? n - back : n;
  }
  return n;
}

// "Script error: %s" for a line longer than the line buffer, naming its beginning (whole characters only); for a
// failure that ends the run, the button "  OK  " alone, and -1.
int32_t report_long_line(const char* head, LineFailure failure = LineFailure::kMayGoOn) {
  ++script_errors_shown;
  char shown[kScriptLineMax + 1];
  std::snprintf(shown, sizeof shown, "%s", head);
  shown[whole_characters_of(shown)] = 0;
  cut_at_newline(shown);
  tabs_to_blanks(shown);
  const std::string text = format_text("Script error: %s... (line longer than %d bytes)", visible_text(shown).c_str(),
                                       kScriptLineMax);
  if (failure == LineFailure::kEndsTheRun) {
    requester(text.c_str(), "  OK  ", nullptr);
    return -1;
  }
  return requester(text.c_str(), "Continue", "Cancel", Closing::kSecondAnswer) == 1 ? 1 : -1;
}

void split_seconds(long seconds, long* h, long* m, long* s) {
  if (seconds < 0) seconds = 0;
  *h = seconds / 3600;
  *m = (seconds % 3600) / 60;
  *s = seconds % 60;
}

// "Frame %d of %d took hh:mm:ss, hh:mm:ss to go" on the main frame's status line.
void show_timing(int32_t frame, int32_t first_frame, double frame_seconds, double total_seconds) {
  char text[160];
  format_frame_timing(frame, animation_state.script_frame_count, frame - first_frame, frame_seconds, total_seconds, text,
                      sizeof text);
  SetStatusLine(text);
}

// What a line leaves the run to do: go on with the next line, or end with a result.
constexpr int32_t kLineGoesOn = 2;

// Runs one line: a command, or a keyframe, and the frame it makes.
int32_t run_line(char* line, LineRead read, const char* base_name, int32_t first_frame, int32_t* frame,
                 uint32_t* previous_tick, double* total_seconds) {
  int32_t r = 1;
  if (read == LineRead::kTooLong) {
    if (line_is_numeric(line)) {
      // A camera line too long to read: its frame cannot be made, and the run ends as for a frame that failed.
      report_long_line(line, LineFailure::kEndsTheRun);
      return kScriptRunFailed;
    }
    // A long comment is skipped whole; any other long line is reported and skipped whole.
    if (lookup_script_keyword(line) != kKwRem && report_long_line(line) == -1) {
      return kScriptRunStopped;
    }
    r = 1;
  } else if (line_is_numeric(line)) {
    float pose[6];
    const int32_t count = script_read_keyframe(line, pose);
    if (count < 0) {
      // A number out of range: the frame cannot be made, and the run ends as for a frame that failed (going on
      // would give this frame's number to the next one).
      cut_at_newline(line);
      script_error(line, LineFailure::kEndsTheRun);
      return kScriptRunFailed;
    } else if (count < 6) {
      return kScriptRunFormatError;
    } else {
      camera_state.camera_x = pose[0];
      camera_state.camera_y = pose[1];
      camera_state.camera_z = pose[2];
      camera_state.camera_bank = pose[3];
      camera_state.camera_heading = pose[4];
      camera_state.camera_pitch = pose[5];
      r = kScriptRenderFrame;
    }
  } else {
    r = execute_script_line(line);
    if (r == -1) return kScriptRunStopped;
  }
  if (!base_name) animation_state.anim_save_frames = 0;
  if (r != kScriptRenderFrame && r != kScriptRewriteFrame) return kLineGoesOn;

  animation_state.script_error_frame = *frame;
  if (r == kScriptRenderFrame) {
    // A frame that memory ran out for fails the run; only the user's stop stops it.
    const int32_t prepared = script_frame_prepare();
    if (prepared != 1) return prepared == kRenderFailed ? kScriptRunFailed : kScriptRunStopped;
    const int32_t rendered = script_frame_render(*frame, animation_state.script_frame_count);
    if (rendered != 1) return rendered == kRenderFailed ? kScriptRunFailed : kScriptRunStopped;
  }
  script_frame_show();
  if (animation_state.anim_save_frames) {
    char status[64];
    std::snprintf(status, sizeof status, "Saving frame %d", *frame + 1);
    script_frame_status(status);
    // A frame that the first interrupting signal kept from its file (a pipe waiting for its reader) stops the run as
    // the signal stops it anywhere else.
    if (script_frame_write(animation_state.animation_output, base_name, *frame) != 1) {
      return run_interrupted() ? kScriptRunStopped : kScriptRunFailed;
    }
    ++*frame;
    if (*frame > kLastFrameNumber) return kScriptRunDone;
  }
  const uint32_t now = host().tick_count();
  const double frame_seconds = static_cast<double>(now - *previous_tick) / 1000.0;
  *total_seconds += frame_seconds;
  show_timing(*frame, first_frame, frame_seconds, *total_seconds);
  *previous_tick = now;
  return kLineGoesOn;
}

// Runs the lines after the skipped ones until the end, a stop or a failure.
int32_t run_lines(FILE* file, const char* base_name, int32_t first_frame, int32_t line_number,
                  RunningScript* running) {
  char line[kScriptLineMax + 1];
  char original[kScriptLineMax + 1];
  int32_t frame = first_frame;
  // The frame lines met so far, counted as the script's frames are counted: a frame is named by its place among
  // them, whether or not the frames before it were saved.
  int32_t frame_lines = first_frame;
  uint32_t previous_tick = host().tick_count();
  double total_seconds = 0.0;
  for (;;) {
    // The program being closed or interrupted stops a script between two lines too, not only inside a render.
    if (program_closing || run_interrupted()) return kScriptRunStopped;
    const LineRead read = read_line(file, line);
    if (read == LineRead::kEnd) return kScriptRunDone;
    ++line_number;
    std::memcpy(original, line, sizeof original);
    const int32_t messages_before = messages_so_far();
    int32_t result = kLineGoesOn;
    char probe[kScriptLineMax + 1];
    std::memcpy(probe, line, sizeof probe);
    const bool makes_a_frame = is_frame_line(probe, read) != 0;
    const int32_t line_frame = frame_lines;
    if (makes_a_frame) ++frame_lines;
    try {
      running->line(line_number, printable_line(original).c_str());
      result = run_line(line, read, base_name, first_frame, &frame, &previous_tick, &total_seconds);
    } catch (const std::bad_alloc&) {
      // Memory the line's command needed and could not have: said as a command says it, and "Cancel" stops the
      // script. A frame line's frame was not made: the run ends as for any frame that failed, since the next frame
      // would take its number.
      if (makes_a_frame) {
        script_out_of_memory(original, LineFailure::kEndsTheRun);
        result = kScriptRunFailed;
      } else {
        result = script_out_of_memory(original) == 1 ? kLineGoesOn : kScriptRunStopped;
      }
    }
    // A run that ends at a frame line names that line's frame, whatever ended it: a number the line cannot take, its
    // length, memory, or the frame's render or file.
    if (makes_a_frame && result == kScriptRunFailed) animation_state.script_error_frame = line_frame;
    const bool stopped = result == kScriptRunStopped && !script_exit_requested;
    if (messages_so_far() != messages_before || result == kScriptRunFailed || result == kScriptRunFormatError ||
        stopped) {
      note_fault(line_number, original);
    }
    if (result != kLineGoesOn) return result;
  }
}


}  // namespace

void format_frame_timing(int32_t frame, int32_t frame_count, int32_t frames_done, double frame_seconds,
                         double total_seconds, char* out, int32_t out_size) {
  double remaining = 0.0;
  if (frame_count != 0 && frames_done != 0) {
    remaining = static_cast<double>(frame_count - frame) * total_seconds / frames_done;
  }
  if (remaining < 0.0) remaining = 0.0;
  if (remaining > 2.0e9) remaining = 2.0e9;
  if (frame_seconds > 2.0e9) frame_seconds = 2.0e9;
  long h1, m1, s1, h2, m2, s2;
  split_seconds(static_cast<long>(frame_seconds), &h1, &m1, &s1);
  split_seconds(static_cast<long>(remaining), &h2, &m2, &s2);
  std::snprintf(out, static_cast<size_t>(out_size), "Frame %d of %d took %02ld:%02ld:%02ld, %02ld:%02ld:%02ld to go",
                frame, frame_count, h1, m1, s1, h2, m2, s2);
}

int32_t format_frame_file_name(int32_t kind, const char* base_name, int32_t frame, char* out, int32_t out_size) {
  const char* ext = nullptr;
  switch (kind) {
    case kOutputPcxSeries: ext = "PCX"; break;
    case kOutputTargaSeries: ext = "TGA"; break;
    case kOutputJpegSeries: ext = "JPG"; break;
    case kOutputBmpSeries: ext = "BMP"; break;
    default: return 0;
  }
  if (!base_name || out_size <= 0) return 0;
  const int n = std::snprintf(out, static_cast<size_t>(out_size), "%s%05d.%s", base_name, frame, ext);
  if (n < 0 || n >= out_size) {
    out[0] = 0;
    return 0;
  }
  return 1;
}

int32_t run_script(const char* path, const char* base_name, int32_t first_frame) {
  animation_state.anim_save_frames = 1;
  script_run_fault = ScriptRunFault{};
  script_exit_requested = 0;
  if (first_frame < 0) first_frame = 0;
  FILE* file = path ? open_file_to_read(path) : nullptr;
  if (!file) {
    msg_error_opening(path ? path : "");
    note_fault(0, "");
    return kScriptRunFailed;
  }
  char line[kScriptLineMax + 1];
  bool ended_by_lf = false;
  if (read_line(file, line, &ended_by_lf) != LineRead::kLine || !is_header(line, ended_by_lf)) {
    report_not_a_script(path);
    note_fault(1, line);
    std::fclose(file);
    return kScriptRunFormatError;
  }
  read_line(file, line);  // the column line, whatever it holds

  // Counting pass: nothing is executed.
  int32_t count = 0;
  for (LineRead read; (read = read_line(file, line)) != LineRead::kEnd;) {
    count += is_frame_line(line, read);
  }
  animation_state.script_frame_count = count;

  std::rewind(file);
  read_line(file, line);
  read_line(file, line);
  int32_t line_number = 2;

  // Resuming: the lines before the first frame to render are read, not executed.
  for (int32_t skipped = 0; skipped < first_frame;) {
    const LineRead read = read_line(file, line);
    if (read == LineRead::kEnd) break;
    ++line_number;
    skipped += is_frame_line(line, read);
  }

  const std::string shown_path = visible_text(path);  // the record is printed as it stands
  RunningScript running(shown_path.c_str());
  const int32_t result = run_lines(file, base_name, first_frame, line_number, &running);
  std::fclose(file);
  return result;
}
