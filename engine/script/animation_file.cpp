// Single-file animations written through a working file: the run's frames, its failures and the file put in place.
#include "engine/script/animation_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/core/text.h"
#include "engine/files/dan_writer.h"
#include "engine/files/file_failures.h"
#include "engine/files/file_messages.h"
#include "engine/files/file_open.h"
#include "engine/files/file_utils.h"
#include "engine/files/flc_writer.h"
#include "engine/files/landscape_file_reader.h"
#include "engine/files/movie_writer.h"
#include "engine/files/working_file.h"
#include "engine/host/file_handles.h"
#include "engine/host/interrupt_signals.h"
#include "engine/host/system.h"
#include "engine/host/writing_end.h"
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
  bool target_existed = false;  // a file of the target's name was there when the run began
  bool prepared = false;  // the working file was set up at the first frame
  bool failed = false;    // a frame was not written
  bool reported = false;  // the failure's message named the working file
  bool refused = false;   // the target may not be written: the run was not begun, and its frames are refused
  int32_t written = 0;    // frames written in this run
  std::string target;     // as the caller names it
  StandInFile work{};     // a frame-sequence file's or FLC's working file, open from the first frame to the end
  std::vector<int64_t> frame_ends;  // for a pipe or a device: where each frame ends in the file made for it
};

AnimationFileRun run;

bool is_movie(int32_t kind) { return kind == kOutputAvi || kind == kOutputMpeg; }

// The file that holds the run's frames until it takes the target's place.
std::string working_name() { return is_movie(run.kind) ? avi_working_file() : run.work.temp; }

// A path as the run's messages show it: whole (the working folder in front of a relative one, as the desktop program
// names its files), its control bytes escaped.
std::string shown(const std::string& path) { return visible_text(path_for_message(path.c_str())); }

// Notes why a frame was not written, from the system's error number its writer left: only the numbers that a write
// that fell short gives are taken (a later call of the writer, putting the file back as it was, may have left
// another), and the writer's want of memory.
void note_write_error(const std::string& target, int error_number) {
  switch (error_number) {
    case ENOMEM:
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
    case EIO: note_file_error(target.c_str(), error_number, FileUse::kWrite); break;
    default: break;
  }
}

// "Error writing file:" with the target, followed by a line with why, when that is known, and the line that names the
// working file. Counts as a file error.
void report_with_working(const char* line) {
  ++file_errors_shown;
  std::string why = take_file_failure(run.target.c_str());
  if (!why.empty()) why += ' ';
  // Both paths are given whole, however long: the working file's name is where the user learns where the frames are.
  const std::string text = format_text("Error writing file: \"%s\"\n%s%s \"%s\".", shown(run.target).c_str(),
                                       why.c_str(), line, shown(working_name()).c_str());
  requester(text.c_str(), "  OK  ", nullptr);
  run.reported = true;
}

void report_frames_kept() { report_with_working("The frames made so far are in"); }

// The run was interrupted by a signal: a file of the name that was there is left as it was, and the message says
// where the frames made so far are (only that, for a new file: there is nothing of that name to speak of).
void report_interrupted() {
  const std::string text =
      run.target_existed
          ? format_text("Interrupted by %s: \"%s\" is left as it was.\nThe frames made so far are in \"%s\".",
                        interrupt_signal_name(), shown(run.target).c_str(), shown(working_name()).c_str())
          : format_text("Interrupted by %s: the frames made so far are in \"%s\".", interrupt_signal_name(),
                        shown(working_name()).c_str());
  requester(text.c_str(), "  OK  ", nullptr);
  run.reported = true;
}

// The signal came as the working file was taking the target's place, too late for that to be undone (a copy into a
// file of several names is finished once begun): the target holds the run's frames, and the message says so.
void report_replaced_interrupted() {
  const std::string text =
      format_text("Interrupted by %s: \"%s\" was already being replaced; it holds every frame the run made.",
                  interrupt_signal_name(), shown(run.target).c_str());
  requester(text.c_str(), "  OK  ", nullptr);
  run.reported = true;
}

// "1 frame", "3 frames".
std::string frames_text(int32_t n) { return n == 1 ? "1 frame" : std::to_string(n) + " frames"; }

// What a reader that did not get the whole file got of the frames made, counted in whole frames: "0 of the 3 frames
// made"; when it got every frame but not the end of the file (a movie's index), "all 3 frames made, but not the end of
// the file". made_what is "made" or "made so far".
std::string got_text(int32_t got, int32_t made, const char* made_what) {
  if (got < made) return format_text("%d of the %s %s", got, frames_text(made).c_str(), made_what);
  const std::string every = made == 1 ? "the frame" : "all " + frames_text(made);
  return format_text("%s %s, but not the end of the file", every.c_str(), made_what);
}

// A pipe's reader has gone: the run fails, and the message says what the reader got. Counts as a file error.
void report_reader_gone(int32_t got, int32_t made) {
  ++file_errors_shown;
  const std::string text =
      made == 0 ? format_text("Error writing file: \"%s\"\nIts reader has gone before the first frame was made.",
                              shown(run.target).c_str())
                : format_text("Error writing file: \"%s\"\nIts reader has gone: it got %s.", shown(run.target).c_str(),
                              got_text(got, made, "made").c_str());
  requester(text.c_str(), "  OK  ", nullptr);
  run.reported = true;
}

// The first signal came while a pipe was waited for: no reader opened it, so nothing was written.
void report_no_reader(const char* target) {
  const std::string text = format_text("Interrupted by %s: no reader opened \"%s\", so it got no frames.",
                                       interrupt_signal_name(), shown(target).c_str());
  requester(text.c_str(), "  OK  ", nullptr);
}

// The first signal ended a run into a pipe or a device: what the reader got of the frames made so far (whole: all of
// them).
void report_pipe_interrupted(bool whole, int32_t got, int32_t made) {
  const std::string target = shown(run.target);
  const std::string text =
      whole ? format_text("Interrupted by %s: the reader of \"%s\" got only the %s made so far.",
                          interrupt_signal_name(), target.c_str(), frames_text(made).c_str())
            : format_text("Interrupted by %s: the reader of \"%s\" got %s%s.", interrupt_signal_name(),
                          target.c_str(), got < made ? "only " : "", got_text(got, made, "made so far").c_str());
  requester(text.c_str(), "  OK  ", nullptr);
  run.reported = true;
}

// The end of a run into a pipe or a device that did not give its reader the whole animation (whole: it got all the
// frames made, but the run was interrupted before it had made them all). Reports it; 0.
int32_t report_pipe_end(bool whole, int32_t result, int32_t got, int32_t made) {
  // Said here in frames; the note of the hand-over, in bytes, would be stale.
  if (result != kEndFailed) forget_file_failure(run.target.c_str());
  if (result == kEndReaderGone) {
    report_reader_gone(got, made);
  } else if (whole || result == kEndInterrupted || result == kEndStalled) {
    report_pipe_interrupted(whole, got, made);
  } else {
    msg_error_writing(run.target.c_str());
  }
  return 0;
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

// Whether the run's frames go to a pipe or a device, which takes the whole new file when the run ends.
bool to_pipe() { return is_movie(run.kind) ? avi_delivery().to_pipe != 0 : run.work.mode == kStandInDirect; }

// Whether the run goes to a pipe whose reader has gone.
bool pipe_reader_gone() {
  return is_movie(run.kind) ? avi_reader_gone() != 0 : stand_in_reader_gone(&run.work) != 0;
}

// Of the frames in the file made for a pipe, those whose bytes all reached it.
int32_t frames_reached(uint64_t delivered) {
  return static_cast<int32_t>(std::count_if(run.frame_ends.begin(), run.frame_ends.end(), [delivered](int64_t end) {
    return static_cast<uint64_t>(end) <= delivered;
  }));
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
  // A pipe or a device takes the new file whole when the run ends (an FLC's header is complete only after the last
  // frame); until then the frames go to a file without a name.
  if (!working_file_open(&run.work, target)) {
    if (run.work.delivery == kEndInterrupted) {
      report_no_reader(target);
    } else {
      msg_error_writing(target);
    }
    return false;
  }
  if (run.work.mode == kStandInDirect || !run.continuing || !file_exists(target)) return true;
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
  if (!is_movie(run.kind) && !(run.prepared ? run.work.file != nullptr : prepare_working_file())) {
    run.failed = true;  // the reason was shown
    return 0;
  }
  // A pipe whose reader has gone ends the run at once: nobody would take its frames.
  if (pipe_reader_gone()) {
    run.failed = true;
    report_reader_gone(0, run.written);
    return 0;
  }
  errno = 0;
  const int32_t r = is_movie(run.kind) ? avi_write_frame(frame) : append_frame_to(run.kind, run.work.file);
  note_write_error(run.target, r == 1 ? 0 : errno);
  if (r == 1) {
    ++run.written;
    if (run.work.mode == kStandInDirect) run.frame_ends.push_back(open_file_size(run.work.file));
    return 1;
  }
  run.failed = true;
  if (run.written > 0 && !to_pipe()) {
    report_frames_kept();
  } else {
    msg_error_writing(run.target.c_str());
  }
  return 0;
}

// Ends a frame-sequence or FLC run into a pipe or a device: it gets the whole new file (after an interrupting signal,
// the frames made so far), or nothing when the run failed (reported at the frame) or wrote no frame.
int32_t end_pipe_run() {
  if (run.written == 0 || run.failed) {
    stand_in_discard(&run.work);
    return run.failed ? 0 : 1;
  }
  const bool interrupted = run_interrupted();
  const bool whole = stand_in_close(&run.work) == 1 && stand_in_place(&run.work) == 1;
  const int32_t result = run.work.delivery;
  const int32_t got = frames_reached(run.work.delivered);
  stand_in_discard(&run.work);
  if (whole && !interrupted) return 1;
  return report_pipe_end(whole, result, got, run.written);
}

// Ends a frame-sequence or FLC run: the working file goes, stays, or takes the target's place.
int32_t end_file_run() {
  if (run.work.mode == kStandInDirect) return end_pipe_run();
  if (run.written == 0) {
    stand_in_discard(&run.work);
    return run.failed ? 0 : 1;
  }
  if (run.failed) {
    stand_in_keep(&run.work);  // reported at the frame, naming the working file
    return 0;
  }
  const bool closed = stand_in_close(&run.work) == 1;
  // Asked once the working file is closed, right before it would take the target's place: the working file then
  // keeps its frames and its own name, as an interrupted run replaces nothing.
  if (run_interrupted() || !closed) {
    stand_in_keep(&run.work);
    if (closed) {
      report_interrupted();
    } else {
      report_frames_kept();  // the last data did not reach the disk
    }
    return 0;
  }
  if (stand_in_place(&run.work) == 1) {
    if (run_interrupted()) report_replaced_interrupted();
    return 1;
  }
  report_not_in_place();
  stand_in_keep(&run.work);
  return 0;
}

int32_t end_movie_run() {
  if (avi_delivery().to_pipe) {
    // A pipe or a device gets the movie whole (after an interrupting signal, the frames made so far), or nothing when
    // the run failed (reported at the frame) or wrote no frame.
    const bool interrupted = run_interrupted();
    const bool whole = avi_close() == kMovieClosedInPlace;
    const MovieDelivery d = avi_delivery();
    if (d.frames_made == 0 || run.failed) return run.failed ? 0 : 1;
    if (whole && !interrupted) return 1;
    return report_pipe_end(whole, d.result, d.frames_got, d.frames_made);
  }
  if (run_interrupted()) {
    // The movie is finished in its working file, which keeps its name: an interrupted run replaces nothing.
    if (avi_close_kept() != kMovieClosedKept) return run.failed ? 0 : 1;
    if (!run.reported) report_interrupted();
    return 0;
  }
  errno = 0;
  const int32_t closed = avi_close();
  note_write_error(run.target, closed == kMovieClosedKept ? errno : 0);
  switch (closed) {
    case kMovieClosedInPlace:
      if (run_interrupted()) report_replaced_interrupted();
      return 1;
    case kMovieClosedKept:
      // The signal came before the movie took its name, or the movie's end was not written.
      if (!run.reported && run_interrupted()) {
        report_interrupted();
      } else if (!run.reported) {
        report_frames_kept();
      }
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
  const bool existed = file_exists(target);  // asked before the movie's own opening may make the file
  if (!animation_file_may_write(target)) {
    // Refused before the codec is asked for and before any frame is rendered; the run's frames for this file are
    // refused without a further message.
    run.kind = kind;
    run.target = target;
    run.refused = true;
    return kAnimationFileRefused;
  }
  if (is_movie(kind)) {
    const int32_t r = avi_open(target, image_width, image_height, continuing ? kMovieContinue : kMovieCreate,
                               animation_state.frame_rate);
    if (r != kMovieOpened && run_interrupted() && only_written_to(target)) {
      // The first signal came while the pipe waited for a reader: said here, and taken as refused.
      report_no_reader(target);
      return kAnimationFileRefused;
    }
    if (r == kMovieNoMemory) {
      // Said by the caller, as memory that ran out for the file; the run's frames for it are refused without a
      // further message, as a refused movie's are.
      run = AnimationFileRun{};
      run.kind = kind;
      run.target = target;
      run.refused = true;
    }
    if (r != kMovieOpened) return r;
  }
  run = AnimationFileRun{};
  run.kind = kind;
  run.continuing = continuing;
  run.target_existed = existed;
  run.target = target;
  run.active = true;
  // A pipe or a device named as a frame-sequence file or FLC, where no reader is waited for (the desktop program), is
  // opened now rather than at the first frame: one that cannot be written to (a named pipe no program reads) is
  // refused, with the reason, before anything is rendered.
  if (!is_movie(kind) && only_written_to(target) && !writing_end_waits_for_readers() && !prepare_working_file()) {
    run = AnimationFileRun{};
    run.kind = kind;
    run.target = target;
    run.refused = true;
    return kAnimationFileRefused;
  }
  return 1;
}

int32_t animation_file_write(int32_t kind, const char* target, int32_t frame) {
  if (run.active && kind == run.kind) return write_in_run(frame);
  if (run.refused && kind == run.kind && target && run.target == target) return 0;
  errno = 0;
  const int32_t r = is_movie(kind)         ? avi_write_frame(frame)
                    : kind == kOutputFlc ? flc_append_frame(target, animation_state.frame_rate)
                                         : dan_append_frame(target);
  if (r != 1 && target) note_write_error(target, errno);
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
