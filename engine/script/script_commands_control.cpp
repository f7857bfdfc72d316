// Script commands for comments, frames, auto-save, pause, stop, exit, priority, beep and running programs.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/script_codes.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/spawn_program.h"
#include "engine/ui/programs.h"
#include "engine/ui/panel_hooks.h"
#include "engine/core/settings.h"
#include "engine/core/text.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/pointer.h"
#include "engine/ui/requesters.h"
#include "engine/raster/frame_buffers.h"

// Carries out the script keywords that steer the run itself. Most routines set a flag or return a
// result that tells the interpreter what to do next: 1 goes on, -1 ends the script, and the two
// frame constants ask for a frame to be rendered or rewritten. Pause and spawn ask the user and
// turn the answer into such a result. This flag holds the last BeepOn or BeepOff choice and starts
// switched on.
int32_t beep_enabled = 1;

namespace {

int32_t cmd_comment(int32_t, char*) { return 1; }
int32_t cmd_render(int32_t, char*) { return kScriptRenderFrame; }
int32_t cmd_rewrite_image(int32_t, char*) { return kScriptRewriteFrame; }
int32_t cmd_auto_save_on(int32_t, char*) { animation_state.anim_save_frames = 1; return 1; }
int32_t cmd_auto_save_off(int32_t, char*) { animation_state.anim_save_frames = 0; return 1; }
int32_t cmd_stop(int32_t, char*) { return -1; }
int32_t cmd_beep_on(int32_t, char*) { beep_enabled = 1; return 1; }
int32_t cmd_beep_off(int32_t, char*) { beep_enabled = 0; return 1; }
// Serves keywords that are recognised but need no action here, so a script containing them runs on
// without an error.
int32_t cmd_accepted(int32_t, char*) { return 1; }

int32_t cmd_pause(int32_t, char*) {
  // Only the first button continues; every other answer, including closing the requester, stops
  // the script.
  return requester("Continue or Stop script?", "Continue", "Stop", Closing::kSecondAnswer) == 1 ? 1 : -1;
}

int32_t cmd_exit(int32_t, char*) {
  // The flag and the quit request are what set this apart from cmd_stop, which returns the same
  // -1.
  script_exit_requested = 1;
  post_quit();
  return -1;
}

int32_t cmd_priority_low(int32_t, char*) {
  priority_low();
  return 1;
}

int32_t cmd_priority_normal(int32_t, char*) {
  priority_normal();
  return 1;
}

// Hands the display over to the outside program, runs it, takes the display back. A program that could not be
// started or ended with an error code is an error of the script's line, also when the user goes on.
int32_t cmd_spawn(int32_t, char* line) {
  char script_line[512];
  // The copy holds at most 511 characters; a longer line is cut, both for the program started and
  // for the messages below.
  std::snprintf(script_line, sizeof script_line, "%s", line);
  if (!screen_output_off) pointer_hide();
  const int32_t code = spawn_program(skip_first_word(script_line));
  int32_t result = 0;
  if (code != 0) ++script_errors_shown;
  // A positive code is the program's own error, a negative one means it never started. Either way
  // Continue gives 1 and Cancel gives -1.
  if (code > 0) {
    const std::string text = format_text("Error code %d from \"%s\"", code, visible_text(script_line).c_str());
    result = requester(text.c_str(), "Continue", "Cancel", Closing::kSecondAnswer) == 1 ? 1 : -1;
  } else if (code < 0) {
    const std::string text = format_text("Unable to Spawn: %s", visible_text(script_line).c_str());
    result = requester(text.c_str(), "Continue", "Cancel", Closing::kSecondAnswer) == 1 ? 1 : -1;
  }
  // Mirrors the test before the spawn, so the pointer is shown again only where it was hidden.
  if (!screen_output_off) {
    pointer_reset_count();
    pointer_show();
  }
  redraw_main_panels();
  return result;
}

}  // namespace

// The null routine ends the table, so new rows belong above it.
const ScriptRoutineRow script_control_routines[] = {
    {kKwRem, cmd_comment},  // Rem, ;
    {kKwRender, cmd_render},
    {kKwRewriteImage, cmd_rewrite_image},
    {kKwPictureFile, cmd_accepted},
    {kKwAutoSaveOn, cmd_auto_save_on},
    {kKwAutoSaveOff, cmd_auto_save_off},
    {kKwPause, cmd_pause},
    {kKwStop, cmd_stop},
    {kKwExit, cmd_exit},
    {kKwSetPriorityLow, cmd_priority_low},
    {kKwSetPriorityNormal, cmd_priority_normal},
    {kKwBeepOn, cmd_beep_on},
    {kKwBeepOff, cmd_beep_off},
    {kKwSpawn, cmd_spawn},
    {kKwLoadStereoGraphics, cmd_accepted},
    {kKwLoadStereoCyber, cmd_accepted},
    {kKwEnable8bit, cmd_accepted},
    {kKwDisable8bit, cmd_accepted},
    {kKwEnable24bit, cmd_accepted},
    {kKwDisable24bit, cmd_accepted},
    {0, nullptr},
};
