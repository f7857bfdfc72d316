// Single-file animations written through a working file: the run's frames, its failures and the file put in place.
#include "engine/script/animation_file.h"

#include <cstdio>
#include <string>

#include "engine/core/settings.h"
#include "engine/core/text.h"
#include "engine/files/dan_writer.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_open.h"
#include "engine/files/file_utils.h"
#include "engine/files/flc_writer.h"
#include "engine/files/landscape_file_reader.h"
#include "engine/files/movie_writer.h"
#include "engine/files/working_file.h"
#include "engine/host/interrupt_signals.h"
#include "engine/host/system.h"
#include "engine/raster/frame_buffers.h"
#include "engine/script/script_runner.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/requesters.h"

namespace {

// What makes a file to be continued damaged, as its message says.
constexpr char kDanDamage[] = "its length is not its header and palette followed by whole frames";
constexpr char kFlcDamage[] =
    "it is not its header followed by whole frames, as many as its header counts, or it holds as many frames as an "
    "FLC can";

struct AnimationFileRun {
  bool active = false;
  int32_t kind = 0;
  bool continuing = false;
  bool prepared = false;  // the working file was set up at the first frame
  bool failed = false;    // a frame was not written
  bool reported = false;  // the failure's message named the working file
  bool refused = false;   // the target may not be written: the run was not begun, and its frames are refused
  int32_t written = 0;    // frames written in this run
  std::string target;     // as the caller names it
  StandInFile work{};     // a frame-sequence file's or FLC's working file, open from the first frame to the end
  FILE* aside = nullptr;  // for a pipe or a device: the new file's frames, written to it whole when the run ends
};

AnimationFileRun run;

bool is_movie(int32_t kind) { return kind == kOutputAvi || kind == kOutputMpeg; }

// The file that holds the run's frames until it takes the target's place.
std::string working_name() { return is_movie(run.kind) ? avi_working_file() : run.work.temp; }

// "Error writing file:" with the target, followed by a line that names the working file. Counts as a file error.
void report_with_working(const char* line) {
  ++file_errors_shown;
  // Both paths are given whole, however long: the working file's name is where the user learns where the frames are.
  const std::string text = format_text("Error writing file: \"%s\"\n%s \"%s\".", visible_text(run.target).c_str(), line,
                                       visible_text(working_name()).c_str());
  requester(text.c_str(), "  OK  ", nullptr);
  run.reported = true;
}

void report_frames_kept() { report_with_working("The frames made so far are in"); }

// The run was interrupted by a signal: the file of the name is left as it was, and the message says where the
// frames made so far are.
void report_interrupted() {
  const std::string text =
      format_text("Interrupted by %s: \"%s\" is left as it was.\nThe frames made so far are in \"%s\".",
                  interrupt_signal_name(), visible_text(run.target).c_str(), visible_text(working_name()).c_str());
  requester(text.c_str(), "  OK  ", nullptr);
  run.reported = true;
}

void report_not_renamed() { report_with_working("The file could not take that name; its frames are in"); }

bool target_is_folder() {
  char resolved[4096];
  return resolve_path(run.target.c_str(), resolved, sizeof resolved) &&
         system_file_status(resolved).kind == kSystemFolder;
}

// The finished file did not take the target's place: a folder has the name, or the target is a file of several names
// with no room on its disk to be filled with the new data (it stays as it was).
void report_not_in_place() {
  if (target_is_folder()) {
    report_not_renamed();
  } else {
    report_frames_kept();
  }
}

// The file the run's frames are appended to.
FILE* frames_file() { return run.aside ? run.aside : run.work.file; }

void close_aside() {
  if (run.aside) std::fclose(run.aside);
  run.aside = nullptr;
}

// The folder part of a path ("." when it has none).
std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the frames kept aside into the pipe or device, from the start; true when all of them went.
bool write_aside() {
  if (std::fflush(run.aside) != 0 || std::fseek(run.aside, 0, SEEK_SET) != 0) return false;
  char block[1 << 16];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, run.aside)) > 0) {
    if (std::fwrite(block, 1, got, run.work.file) != got) return false;
  }
  return !std::ferror(run.aside);
}

// Whether an existing frame-sequence file or FLC may be continued with frames of the image's size; the reason is
// shown when not.
bool target_can_continue() {
  const char* target = run.target.c_str();
  char resolved[4096];
  if (!resolve_path(target, resolved, sizeof resolved) || system_file_status(resolved).kind == kSystemFolder) {
    msg_error_writing(target);  // a folder has the name: there is no file to continue, nor room for one
    return false;
  }
  if (run.kind == kOutputFrameSequence) return dan_file_continuable(target);
  int32_t width = 0, height = 0;
  switch (flc_file_fit(target, image_width, image_height, &width, &height)) {
    case kFlcFileNotFlc: msg_error_reading(target); return false;
    case kFlcFileDamaged: report_damaged_animation_file(target, run.kind); return false;
    case kFlcFileWrongSize:
      std::snprintf(text_buffer, sizeof text_buffer, "Error: FLC size = %dx%d, image size = %dx%d", width, height,
                    image_width, image_height);
      requester(text_buffer, "  OK  ", nullptr);
      return false;
    default: return true;
  }
}

// The working file before the run's first frame, made here under a name of its own: a continued file is checked
// and copied into it.
bool prepare_working_file() {
  run.prepared = true;
  if (!animation_file_may_write(run.target.c_str())) return false;
  // Only a file is read to be continued: a named pipe or a device is written to as a new file, and never read.
  const char* target = run.target.c_str();
  if (run.continuing && file_exists(target) && !only_written_to(target) && !target_can_continue()) return false;
  if (!working_file_open(&run.work, target)) {
    msg_error_writing(target);
    return false;
  }
  if (run.work.mode == kStandInDirect) {
    // A pipe or a device takes the new file whole when the run ends: its header is complete only after the last
    // frame. Until then the frames are kept in a file without a name, beside it where the system allows.
    run.aside = system_open_unnamed_file(folder_of(run.work.target).c_str());
    if (run.aside) return true;
    msg_error_writing(target);
    stand_in_discard(&run.work);
    return false;
  }
  if (!run.continuing || !file_exists(target)) return true;
  switch (working_file_copy(run.target.c_str(), run.work.file)) {
    case kWorkingCopyDone: return true;
    case kWorkingCopyReadFailed: msg_error_reading(run.target.c_str()); break;
    default: msg_error_writing(run.target.c_str()); break;  // no room for the copy: the file stays as it was
  }
  stand_in_discard(&run.work);
  return false;
}

// A frame-sequence or FLC frame appended to the open file.
int32_t append_frame_to(int32_t kind, FILE* f) {
  return kind == kOutputFlc ? flc_append_frame_to(f, animation_state.frame_rate) : dan_append_frame_to(f);
}

int32_t write_in_run(int32_t frame) {
  if (run.failed) return 0;
  int32_t r = 0;
  if (is_movie(run.kind)) {
    r = avi_write_frame(frame);
  } else if (run.prepared ? run.work.file != nullptr : prepare_working_file()) {
    r = append_frame_to(run.kind, frames_file());
  } else {
    run.failed = true;  // the reason was shown
    return 0;
  }
  if (r == 1) {
    ++run.written;
    return 1;
  }
  run.failed = true;
  if (run.written > 0 && !run.aside) {
    report_frames_kept();
  } else {
    msg_error_writing(run.target.c_str());
  }
  return 0;
}

// Ends a frame-sequence or FLC run: the working file goes, stays, or takes the target's place.
int32_t end_file_run() {
  if (run.aside) {
    // A pipe or a device: the whole new file, or nothing when the run failed (reported at the frame) or wrote no
    // frame.
    const bool whole = run.written > 0 && !run.failed;
    const bool written = whole && write_aside();
    close_aside();
    const bool closed = stand_in_close(&run.work) == 1;
    if (!whole) return run.failed ? 0 : 1;
    if (written && closed) return 1;
    msg_error_writing(run.target.c_str());
    return 0;
  }
  if (run.written == 0) {
    stand_in_discard(&run.work);
    return run.failed ? 0 : 1;
  }
  if (run.failed) {
    stand_in_keep(&run.work);  // reported at the frame, naming the working file
    return 0;
  }
  if (run_interrupted()) {
    // The working file keeps its frames and its own name: an interrupted run replaces nothing.
    const bool closed = stand_in_close(&run.work) == 1;
    stand_in_keep(&run.work);
    if (closed) {
      report_interrupted();
    } else {
      report_frames_kept();  // the last data did not reach the disk
    }
    return 0;
  }
  if (stand_in_close(&run.work) != 1) {
    stand_in_keep(&run.work);
    report_frames_kept();  // the last data did not reach the disk
    return 0;
  }
  if (stand_in_place(&run.work) == 1) return 1;
  report_not_in_place();
  stand_in_keep(&run.work);
  return 0;
}

int32_t end_movie_run() {
  if (run_interrupted()) {
    // The movie is finished in its working file, which keeps its name: an interrupted run replaces nothing.
    if (avi_close_kept() != kMovieClosedKept) return run.failed ? 0 : 1;
    if (!run.reported) report_interrupted();
    return 0;
  }
  switch (avi_close()) {
    case kMovieClosedInPlace: return 1;
    case kMovieClosedKept:
      if (!run.reported) report_frames_kept();  // the movie's end was not written
      return 0;
    case kMovieClosedNotRenamed: report_not_in_place(); return 0;
    default: return run.failed ? 0 : 1;
  }
}

}  // namespace

void report_damaged_animation_file(const char* path, int32_t kind) {
  std::snprintf(text_buffer, sizeof text_buffer, "The file is damaged: %s, so no frames are added to it.",
                kind == kOutputFlc ? kFlcDamage : kDanDamage);
  msg_damaged_file(path, text_buffer);
}

bool dan_file_continuable(const char* path) {
  switch (dan_file_fit(path, image_width, image_height)) {
    case kDanFileNotDanim: requester("Not a valid DANIM file!", "  OK  ", nullptr); return false;
    case kDanFileWrongSize: requester("Wrong image size for DANIM!", "  OK  ", nullptr); return false;
    case kDanFileDamaged: report_damaged_animation_file(path, kOutputFrameSequence); return false;
    default: return true;
  }
}

bool animation_file_may_write(const char* path) {
  if (!stand_in_write_protected(path)) return true;
  ++file_errors_shown;
  const std::string text = "Error writing file: \"" + visible_text(path_for_message(path)) +
                           "\"\nYou may not write to this file; it stays as it was.";
  requester(text.c_str(), "  OK  ", nullptr);
  return false;
}

bool is_single_file_output(int32_t kind) { return kind == kOutputFrameSequence || kind == kOutputFlc || is_movie(kind); }

int32_t animation_file_begin(int32_t kind, const char* target, bool continuing) {
  animation_file_end();
  if (!is_single_file_output(kind) || !target) return 0;
  if (is_movie(kind) && !animation_file_may_write(target)) {
    // Refused before the codec is asked for; the run's frames for this file are refused without a further message.
    run.kind = kind;
    run.target = target;
    run.refused = true;
    return kAnimationFileRefused;
  }
  if (is_movie(kind)) {
    const int32_t r = avi_open(target, image_width, image_height, continuing ? kMovieContinue : kMovieCreate,
                               animation_state.frame_rate);
    if (r != kMovieOpened) return r;
  }
  run = AnimationFileRun{};
  run.kind = kind;
  run.continuing = continuing;
  run.target = target;
  run.active = true;
  return 1;
}

int32_t animation_file_write(int32_t kind, const char* target, int32_t frame) {
  if (run.active && kind == run.kind) return write_in_run(frame);
  if (run.refused && kind == run.kind && target && run.target == target) return 0;
  const int32_t r = is_movie(kind)         ? avi_write_frame(frame)
                    : kind == kOutputFlc ? flc_append_frame(target, animation_state.frame_rate)
                                         : dan_append_frame(target);
  if (r != 1) msg_error_writing(target);
  return r == 1 ? 1 : 0;
}

int32_t animation_file_end() {
  if (!run.active) {
    run = AnimationFileRun{};
    return 1;
  }
  const int32_t r = is_movie(run.kind) ? end_movie_run() : end_file_run();
  run = AnimationFileRun{};
  return r;
}

int32_t animation_file_active() { return run.active ? 1 : 0; }
