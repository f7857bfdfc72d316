// Start-up: command line, program folder, default folders, start-up script, arguments, start-up landscape.
#include "engine/app/startup.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/script/animation_file.h"
#include "engine/script/animation_maker.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_runner.h"
#include "engine/files/default_dirs.h"
#include "engine/host/system.h"
#include "engine/files/file_open.h"
#include "engine/files/file_utils.h"
#include "engine/files/new_file_check.h"
#include "engine/files/lookup_cache.h"
#include "engine/files/image_buffer.h"
#include "engine/landscape/camera.h"
#include "engine/app/command_line.h"
#include "engine/app/data_folder.h"
#include "engine/core/settings.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/panels/topo_panel.h"
#include "engine/ui/panel_ops.h"
#include "engine/panels/preview_panel.h"
#include "engine/ui/engine_control.h"
#include "engine/core/path_names.h"
#include "engine/core/text.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"
#include "engine/landscape/topo_view.h"
#include "engine/panels/view_reset.h"
#include "engine/raster/frame_buffers.h"

char launch_dir[kStartupPathSize];
int32_t startup_failures = 0;

namespace {

constexpr int32_t kFileTypeLandscape = 5;
constexpr int32_t kFileTypeSession = 6;
constexpr int32_t kFileTypeScript = 7;

// Reads the current folder followed by "/" into out (size characters); an empty text when it cannot be read or is
// too long.
void current_folder(char* out, size_t size) {
  if (!system_current_folder(out, size - 1)) {
    out[0] = 0;
    return;
  }
  const size_t n = std::strlen(out);
  if (n > 0 && !is_path_separator(out[n - 1])) {
    out[n] = '/';
    out[n + 1] = 0;
  }
}

// Joins a folder and a file name into out (size characters); false when the result would not fit.
bool join(const char* folder, const char* name, char* out, size_t size) {
  const int n = std::snprintf(out, size, "%s%s", folder, name);
  return n >= 0 && static_cast<size_t>(n) < size;
}

// The user's configuration folder of the program followed by "/": "$XDG_CONFIG_HOME/dalvenor/", else
// "$HOME/.config/dalvenor/". Only whole paths count: a variable that is unset, empty or relative is passed over (a
// relative one would mean whatever folder the program was started in). False when there is none or it does not fit
// in out (kStartupPathSize characters).
bool user_config_folder(char* out) {
  const char* config = system_environment("XDG_CONFIG_HOME");
  const char* home = system_environment("HOME");
  int n = -1;
  if (config && config[0] == '/') {
    n = std::snprintf(out, kStartupPathSize, "%s/dalvenor/", config);
  } else if (home && home[0] == '/') {
    n = std::snprintf(out, kStartupPathSize, "%s/.config/dalvenor/", home);
  }
  return n > 0 && n < kStartupPathSize;
}

// The start-up file found in the user's configuration folder, else in the program's folder (none when the program's
// folder is unknown); false when neither has it. The folder the program was started in is never looked at: it may
// be any folder a user unpacked from elsewhere, and a start-up script runs programs. out holds kStartupPathSize
// characters.
bool find_startup_file(const char* name, const char* program_folder, char* out) {
  char config[kStartupPathSize];
  if (user_config_folder(config) && join(config, name, out, kStartupPathSize) && file_exists(out)) return true;
  return program_folder[0] && join(program_folder, name, out, kStartupPathSize) && file_exists(out);
}

// The program's folder: the folder of argument 0, or the running program's own folder when argument 0 names no
// folder (a program found through the search path); the current folder when neither can be read, and then false.
// The folder the user started in stays the current folder, so that what the program saves goes there.
bool find_program_folder(char* out) {
  char folder[kCommandLineSize];
  std::snprintf(folder, sizeof folder, "%s", program_path);
  char* cut = nullptr;
  for (char* p = folder; *p; ++p) {
    if (*p == '\\' || *p == '/') cut = p;
  }
  char resolved[4096];
  bool found = false;
  if (cut) {
    cut[cut == folder ? 1 : 0] = 0;  // "/dalvenor" keeps the root
    found = resolve_path(folder, resolved, sizeof resolved) != 0;
  } else {
    found = system_program_folder(resolved, sizeof resolved);
  }
  if (!found || std::strlen(resolved) + 2 > static_cast<size_t>(kFolderBufferSize)) {
    current_folder(out, kFolderBufferSize);
    return false;
  }
  const size_t length = std::strlen(resolved);  // fits: checked above
  std::memcpy(out, resolved, length + 1);
  const size_t n = length;
  if (n > 0 && !is_path_separator(out[n - 1])) {
    out[n] = '/';
    out[n + 1] = 0;
  }
  return true;
}

void after_script() {
  sync_bbox_button();
  status_show_landscape_name();
}

bool is_movie_kind(int32_t kind) { return kind == kOutputAvi || kind == kOutputMpeg; }

// The run into the single-file output named: a movie is made anew (it replaces the old one once its frames are
// written), a frame-sequence file or FLC continues the file of that name when there is one. Reports a movie that
// cannot be opened. 1 when the run is under way.
int32_t open_animation_file(int32_t kind, const char* name) {
  const int32_t r = animation_file_begin(kind, name, !is_movie_kind(kind));
  if (r == 1) return 1;
  report_movie_open(r, name);
  return 0;
}

// A message with one button.
void tell(const std::string& text) { requester(text.c_str(), "  OK  ", nullptr); }

// What names a script of the run in the note that closes the report of its failure.
constexpr char kCommandLineScript[] = "Script";
// The start-up script: the note names it with its folder, so that the user knows which configuration to mend.
constexpr char kStartupScript[] = "Start-up script";

// A script of the run that did not run to its end, or met errors on the way (also errors answered "Continue"), is
// reported as the animation commands report it, followed by a note with what it is (`what`), its file, the line
// number and the line of its first fault, and counts as a failure of the run. "Exit" ends a script normally.
void report_script_result(int32_t result, const char* path, const char* what) {
  if (result == -1 && script_exit_requested && script_run_fault.faults == 0) return;
  if (result == 1 && script_run_fault.faults == 0) return;
  ++startup_failures;
  // A file that never opened has had its "Error opening file:" message; it ran no frame, so the frame
  // count of whatever script ran before it says nothing about it.
  if (result == 0 && script_run_fault.faults > 0 && script_run_fault.line_number == 0) return;
  if (result == -1 && !script_exit_requested) {
    tell("User aborted script!");
  } else if (result == -3) {
    tell("Format error in script!");
  } else if (result == 0 && animation_state.script_frame_count > 0) {
    tell("Error running script! (frame " + std::to_string(animation_state.script_error_frame + 1) + " of " +
         std::to_string(animation_state.script_frame_count) + ")");
  }
  if (script_run_fault.faults > 0 && script_run_fault.line_number > 0) {
    tell(std::string(what) + " \"" + visible_text(path) + "\", line " + std::to_string(script_run_fault.line_number) +
         ": " + visible_text(script_run_fault.line));
  }
}

// A single-file output kind: the extension its file gets when the name given with "-o" has none, and how the
// message that asks for a name calls it.
struct SingleFileOutput {
  int32_t kind;
  const char* extension;
  const char* called;
};
constexpr SingleFileOutput kSingleFileOutputs[] = {
    {kOutputFrameSequence, ".DAN", "frame-sequence"},
    {kOutputFlc, ".FLC", "FLC"},
    {kOutputAvi, ".AVI", "AVI"},
    {kOutputMpeg, ".MPG", "MPEG"},
};

// The single-file output of the kind; null for a series or no output.
const SingleFileOutput* single_file_output(int32_t kind) {
  for (const SingleFileOutput& output : kSingleFileOutputs) {
    if (output.kind == kind) return &output;
  }
  return nullptr;
}

// The path the frames of a command-line script go to, from the base name given with "-o" (empty when none was): a
// path under the start folder, so that frames and movies land where the user started the program, not in the
// program folder; a single file gets its kind's extension unless the name has one. Of any length: what the system
// cannot take is found before the run.
std::string frames_path(const char* base_name, const SingleFileOutput* single) {
  std::string path = is_whole_path(base_name) ? std::string(base_name) : std::string(launch_dir) + base_name;
  if (!single) return path;
  std::vector<char> named(path.size() + std::strlen(single->extension) + 1);
  std::memcpy(named.data(), path.c_str(), path.size() + 1);
  add_extension(named.data(), named.size(), single->extension);
  return named.data();
}

// The longest name the run's frames are written under: the single file, or a series' first picture (every number
// has five digits); empty when the output kind writes no file.
std::string longest_frame_name(int32_t kind, const std::string& frames, const SingleFileOutput* single) {
  if (single) return frames;
  std::vector<char> first(frames.size() + 16);
  return format_frame_file_name(kind, frames.c_str(), 0, first.data(), static_cast<int32_t>(first.size())) == 1
             ? std::string(first.data())
             : std::string();
}

void run_startup_script_argument(const char* path, const char* base_name) {
  const int32_t kind = animation_state.animation_output;
  const SingleFileOutput* single = single_file_output(kind);
  if (single && !base_name[0]) {
    // A single file cannot be made without its name: the script is refused before it runs, as a name the system
    // cannot take is, so that no frame is rendered only to find it has nowhere to go.
    tell(std::string("No movie name for ") + single->called + " output: give one with -o before the script.");
    ++startup_failures;
    return;
  }
  const std::string frames = frames_path(base_name, single);
  // A name given for the frames that the system cannot take, or in a folder that may not be written to, is refused
  // before the run: nothing is made (no folder, no working file), no question is asked and no frame rendered.
  const std::string longest = base_name[0] ? longest_frame_name(kind, frames, single) : std::string();
  if (!longest.empty() && !new_file_allowed(longest.c_str())) {
    ++startup_failures;
    return;
  }
  // A single file that cannot be opened (a named pipe in the desktop program, a movie the system refuses) has said
  // why; the script is not run, as no frame it renders could go anywhere.
  if (single && open_animation_file(kind, frames.c_str()) != 1) {
    ++startup_failures;
    after_script();
    return;
  }
  const bool in_file = single != nullptr;
  // The script's own relative names (saved images, loaded files) mean the start folder too: it is the current one.
  report_script_result(run_script(path, frames.c_str(), 0), path, kCommandLineScript);
  // A file whose frames could not all be put in place under its name fails the run (reported with where they are).
  if (in_file && !animation_file_end()) ++startup_failures;
  after_script();
}

void handle_file_argument(const char* argument, const char* base_name) {
  const int32_t type = file_type_by_extension(argument);
  if (type != kFileTypeScript && type != kFileTypeLandscape && type != kFileTypeSession) {
    // Only scripts and landscape files run from the command line; anything else fails the run.
    tell(std::string("Not a script or landscape file, not used:\n\"") + visible_text(argument) + "\"");
    ++startup_failures;
    return;
  }
  char path[kStartupPathSize];
  if (!command_line_path(argument, path)) {
    tell(std::string("File name too long:\n\"") + visible_text(argument) + "\"");
    ++startup_failures;
    return;
  }
  if (type == kFileTypeScript) {
    run_startup_script_argument(path, base_name);
  } else {
    if (startup_load_landscape(path) == 0) ++startup_failures;
  }
}

// The start-up files count as files of the run: an error in either fails it, and a note names the file with its
// folder, so that the user knows which configuration to mend.
void run_startup_script(const char* path) {
  report_script_result(run_script(path, nullptr, 0), path, kStartupScript);
  after_script();
}

void load_startup_landscape(const char* path) {
  if (startup_load_landscape(path) != 0) return;
  tell(std::string("Start-up landscape not loaded:\n\"") + visible_text(path) + "\"");
  ++startup_failures;
}

}  // namespace

int32_t command_line_path(const char* argument, char* out) {
  out[0] = 0;
  if (!argument) return 0;
  const bool ok = is_whole_path(argument) ? join("", argument, out, kStartupPathSize)
                                        : join(launch_dir, argument, out, kStartupPathSize);
  if (!ok) out[0] = 0;
  return ok ? 1 : 0;
}

int32_t startup_load_landscape(const char* path) {
  const int32_t r = load_landscape(path);
  if (r == 0) {
    status_show_landscape_name();
    return 0;
  }
  if (r != 2) reset_view_state();
  scan_elevation_range();
  derived_data.landscape_changed = 1;
  status_show_landscape_name();
  topo_reset_view();
  main_panels_redraw();
  preview_refresh();
  status_show_landscape_name();
  return r;
}

void init_default_dirs(const char* program_folder) {
  char here[kFolderBufferSize];
  current_folder(here, sizeof here);
  char program[kFolderBufferSize];
  std::snprintf(program, sizeof program, "%s", program_folder && *program_folder ? program_folder : here);
  std::memcpy(program_dir, program, sizeof program_dir);
  std::memcpy(startup_dir, program, sizeof startup_dir);

  struct Kind {
    const char* name;
    void (*set)(const char*);
    bool presets;  // scripts that menu commands run without a file dialog
  };
  static const Kind kKinds[] = {
      {"DEM", set_default_dir_dem, false},       {"SCHEME", set_default_dir_scheme, false},
      {"CLOUD", set_cloud_directory, false},     {"PCX", set_default_dir_palette, false},
      {"PCX", set_default_dir_pcx, false},       {"TGA", set_default_dir_targa, false},
      {"BMP", set_default_dir_bmp, false},       {"JPG", set_default_dir_jpg, false},
      {"Script", set_default_dir_script, false}, {"ANIM", set_default_dir_anim, false},
      {"BAT", set_default_dir_batch, false},     {"IQ", set_default_dir_iq, true},
  };
  // Each sub-folder is looked up in the working folder, then in the program's folder; it is kept under the name it
  // has on the disk, whatever the letter case of the name looked for, so that the file dialogs open in it. The
  // image-quality presets, which the Quality menu runs as they are, come only from the program's folder, where they
  // ship: the folder the program is started in may come from elsewhere.
  char path[kFolderBufferSize];
  char real[kFolderBufferSize];
  for (const Kind& kind : kKinds) {
    if ((!kind.presets && join(here, kind.name, path, sizeof path) && find_existing_path(path, real, sizeof real)) ||
        (join(program_dir, kind.name, path, sizeof path) && find_existing_path(path, real, sizeof real))) {
      kind.set(real);
    } else if (kind.presets && join(program_dir, kind.name, path, sizeof path)) {
      kind.set(path);  // missing: the presets are reported missing, never looked for in the working folder
    }
  }
  // The finders keep the last folder they find: the program's folder first, the working folder after it.
  for (const char* base : {static_cast<const char*>(program_dir), static_cast<const char*>(here)}) {
    init_jpeg_dir(base);
    find_ground_texture_dir(base);
    find_tree_texture_dir(base);
    find_sky_texture_dir(base);
    find_house_texture_dir(base);
    init_water_texture_dir(base);
    find_picture_texture_dirs(base);
  }
}

void startup() {
  // Relative paths on the command line mean the folder the user started in, not the program folder.
  current_folder(launch_dir, sizeof launch_dir);
  take_startup_arguments();
  // An argument longer than any path cannot be taken, and without it the others would mean something else (an
  // option dropped leaves the files after it to the defaults): nothing of the command line is used, and nothing is
  // read or made, the start-up files included. Only the default folders are looked up, which the desktop program's
  // dialogs and menus need.
  const bool refused_whole = command_line_too_long_count > 0;
  if (refused_whole) {
    tell(too_long_argument_message());
    ++startup_failures;
  } else if (command_line_refused_count > 0) {
    // Arguments past the sixteenth are never dropped silently: they fail the run.
    // The arguments not used are named whole, each with its control bytes escaped; those past what the message
    // holds are counted.
    std::string text = format_text("Too many or too long arguments (at most %d, each at most %d characters); not "
                                   "used:\n",
                                   kMaxStartupArgs, kCommandLinePathMax) +
                       visible_text(command_line_refused);
    const int32_t unnamed = command_line_refused_count - command_line_refused_named;
    if (unnamed > 0) text += format_text("\n... and %d more, not named here.", unnamed);
    tell(text);
    ++startup_failures;
  }
  char program_folder[kFolderBufferSize];
  bool found = find_program_folder(program_folder);
  // An installed program's data files (its help page, presets and start-up files) lie in its data folder, which
  // then stands for the program's folder.
  if (find_installed_data_folder(program_folder, sizeof program_folder)) found = true;
  // Start-up files come only from a program folder that was found, never from the current folder taken for it.
  const char* startup_files_folder = found ? program_folder : "";
  char path[kStartupPathSize];
  bool startup_script = false;
  {
    // The default folders and the start-up script are looked up with each folder listed once; the listings are
    // dropped before any script runs, since scripts make files.
    const LookupCacheScope listings(launch_dir);
    init_default_dirs(program_folder);
    startup_script = find_startup_file(startup_files.startup_script_name, startup_files_folder, path);
  }
  if (refused_whole) return;
  if (startup_script && !run_reporting_memory("running the start-up script", [&] { run_startup_script(path); }))
    ++startup_failures;

  // A string: only its first byte is set, since filling the whole buffer would take 16 pages of stack for nothing.
  char base_name[kCommandLineSize];
  base_name[0] = '\0';
  for (int32_t i = 1; i < startup_argc; ++i) {  // argument 0 is the program
    if (run_interrupted()) return;  // an interrupted run goes no further
    const char* argument = startup_argv[i];
    if (is_option_argument(argument)) {
      apply_option(argument, base_name);
      continue;
    }
    // A file that memory ran out for fails the run; the files after it are still taken.
    if (!run_reporting_memory("taking a file from the command line",
                              [&] { handle_file_argument(argument, base_name); }))
      ++startup_failures;
  }

  if (find_startup_file(startup_files.startup_session_name, startup_files_folder[0] ? startup_dir : "", path) &&
      !run_reporting_memory("loading the start-up landscape", [&] { load_startup_landscape(path); }))
    ++startup_failures;
}
