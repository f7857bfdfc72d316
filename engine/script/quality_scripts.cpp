// Image-quality presets, the FLC and AVI viewers and the web links.
#include "engine/script/quality_scripts.h"

#include <cstdio>
#include <string>

#include "engine/core/command_ids.h"
#include "engine/script/animation_maker.h"
#include "engine/script/script_runner.h"
#include "engine/files/default_dirs.h"
#include "engine/host/host.h"
#include "engine/files/file_open.h"
#include "engine/files/file_requester.h"
#include "engine/files/file_utils.h"
#include "engine/core/text.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"

namespace {

int32_t run_preset(const char* name) {
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", iq_dir, name);
  return run_script(path, nullptr, 0);
}

int32_t view_animation(const char* title, const char* filter) {
  if (file_requester(title, anim_dir, anim_folder, anim_name, filter, anim_path, 0) != 1) return 1;
  wait_mouse_release();
  engine_cleanup();
  // The engine's window would be minimised while the player runs; the front end keeps it as it is.
  open_with_outside_program(anim_path);
  return 1;
}

// The Help and Communities pages. Every entry opens this project's own help page, the README that ships in the
// program's folder (program_dir: the folder of the program as built, the data folder of an installed program; the
// current folder before start-up found it); no page of another party is ever opened.
constexpr const char* kHelpPage = "README.md";

}  // namespace

int32_t run_iq_script_low() { return run_preset("iq_low.scr"); }
int32_t run_iq_script_med() { return run_preset("iq_med.scr"); }
int32_t run_iq_script_hi() { return run_preset("iq_hi.scr"); }
int32_t run_iq_script_ultra() { return run_preset("iq_ultra.scr"); }

int32_t run_iq_script_user() {
  script_name[0] = 0;
  script_path[0] = 0;
  char folder[kDirBufferSize];
  std::snprintf(folder, sizeof folder, "%s", iq_dir);
  const int32_t r = file_requester("Run User IQ script", nullptr, folder, script_name, "*.SCR", script_path, 0);
  if (r != 1) return r;
  return run_script(script_path, nullptr, 0);
}

int32_t view_flc_animation() { return view_animation("View FLC animation", "*.FLC"); }
int32_t view_avi_animation() { return view_animation("View AVI animation", "*.AVI"); }

const char* web_link_address(int32_t page) {
  return page >= kCmdHintIntroduction && page <= kCmdHelpContents ? kHelpPage : nullptr;
}

int32_t open_web_link(int32_t page) {
  const char* address = web_link_address(page);
  if (!address) return 0;
  char beside_program[512];
  std::snprintf(beside_program, sizeof beside_program, "%s%s", program_dir, address);
  char path[512];
  if (resolve_path(beside_program, path, sizeof path) == 0 || !file_exists(path)) {
    // The message names the file looked for, so that a user sees where the program expects it.
    const std::string text = format_text(
        "The help page is missing:\n\"%s\"\nIt comes with the program: beside it as built, in share/dalvenor once "
        "installed.",
        visible_text(beside_program).c_str());
    requester(text.c_str(), "  OK  ", nullptr);
    return 0;
  }
  return open_with_outside_program(path);
}

int32_t open_with_outside_program(const char* path) {
  const int opened = host().open_with_program(path);
  if (opened == 1) return 1;
  opener_failure_message(path, opened);
  return 0;
}

void opener_failure_message(const char* path, int32_t opened) {
  // The file is named whole, however long its path.
  const std::string text = format_text(
      "Cannot open \"%s\":\n%s", visible_text(path).c_str(),
      opened == 0 ? "the program that opens files with the desktop's programs (xdg-open,\npackage xdg-utils) is not "
                    "installed."
                  : "xdg-open found no program to open it with, or that program failed.");
  requester(text.c_str(), "  OK  ", nullptr);
}
