// The script interpreter: cleans a command line, finds its routine by keyword and runs it.
#include "engine/script/script_interpreter.h"

#include <cstdio>
#include <string>

#include "engine/script/script_commands.h"
#include "engine/script/script_keywords.h"
#include "engine/script/script_ranges.h"
#include "engine/core/grid.h"
#include "engine/core/settings.h"
#include "engine/core/text.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/requesters.h"

namespace {

// Both end codes belong to the range, hence the + 1; a code maps to its array slot by subtracting
// kScriptCodeFirst.
constexpr int32_t kCodeCount = kScriptCodeLast - kScriptCodeFirst + 1;

// Routine of every code, filled from the family tables on first use; the first table naming a code wins.
struct RoutineIndex {
  // Starts as all null, and null stays the mark for a code without a routine.
  ScriptRoutine routine[kCodeCount] = {};
  RoutineIndex() {
    const ScriptRoutineRow* tables[] = {script_control_routines, script_folder_routines, script_camera_routines,
                                        script_image_routines, script_landscape_routines, script_editing_routines,
                                        script_file_routines, script_settings_routines, script_cloud_routines,
                                        script_tree_routines, script_import_routines};
    for (const ScriptRoutineRow* table : tables) {
      // A table has no stored length: the walk stops at the first row with a null routine, so each
      // table must end with one, such as {0, nullptr}.
      for (const ScriptRoutineRow* row = table; row->routine; ++row) {
        const int32_t i = row->code - kScriptCodeFirst;
        // The range test must come before routine[i] is read, as a code outside the range would
        // index past the array.
        if (i < 0 || i >= kCodeCount || routine[i]) continue;
        routine[i] = row->routine;
      }
    }
  }
};

const RoutineIndex& routine_index() {
  // Built once, on the first call, and shared by the running of commands and by script_code_state.
  static const RoutineIndex index;
  return index;
}

void clean_line(char* line) {
  cut_at_newline(line);
  tabs_to_blanks(line);
}

}  // namespace

void cut_at_newline(char* text) {
  if (!text) return;
  for (; *text; ++text) {
    if (*text == '\r' || *text == '\n') {
      *text = 0;
      return;
    }
  }
}

void tabs_to_blanks(char* text) {
  if (!text) return;
  for (; *text; ++text) {
    if (*text == '\t') *text = ' ';
  }
}

// Blanks, TABs and other control bytes count as blank, and so does a null text. The cast to
// unsigned keeps a byte such as 200 from turning negative where char is signed.
int32_t is_blank_line(const char* text) {
  if (!text) return 1;
  for (; *text; ++text) {
    const unsigned char c = static_cast<unsigned char>(*text);
    if (c > 32 && c < 128) return 0;
  }
  return 1;
}

// "  Render  abc" gives "abc"; a line of one word gives a pointer to its terminating zero, not
// null. The result points into the text passed in.
const char* skip_first_word(const char* text) {
  if (!text) return text;
  while (*text == ' ' || *text == '\t') ++text;
  while (*text && *text != ' ' && *text != '\t') ++text;
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

char* skip_first_word(char* text) {
  // Dropping const is sound here because the caller passed in a writable text.
  return const_cast<char*>(skip_first_word(static_cast<const char*>(text)));
}

int32_t script_errors_shown = 0;
int32_t script_exit_requested = 0;

int32_t script_error(const char* line, LineFailure failure) {
  ++script_errors_shown;
  // The line is quoted as the file holds it: its control bytes are shown escaped.
  const std::string text = format_text("Script error: %s", visible_text(line).c_str());
  if (failure == LineFailure::kEndsTheRun) {
    requester(text.c_str(), "  OK  ", nullptr);
    return -1;
  }
  return requester(text.c_str(), "Continue", "Cancel", Closing::kSecondAnswer) == 1 ? 1 : -1;
}

int32_t script_out_of_memory(const char* line, LineFailure failure) {
  // In fixed buffers: the message must not need the memory that ran out.
  char shown[kScriptLineMax + 1];
  // Works on a copy, so the caller's line stays uncut; a longer line is truncated and a null one
  // is shown as empty.
  std::snprintf(shown, sizeof shown, "%s", line ? line : "");
  cut_at_newline(shown);
  tabs_to_blanks(shown);
  // The 32 extra bytes hold the 15 characters of the prefix and the terminating zero.
  char text[kScriptLineMax + 32];
  std::snprintf(text, sizeof text, "Out of memory: %s", shown);
  if (failure == LineFailure::kEndsTheRun) {
    memory_requester(text, "  OK  ", nullptr);
    return -1;
  }
  return memory_requester(text, "Continue", "Cancel", Closing::kSecondAnswer) == 1 ? 1 : -1;
}

// The range check runs before the routine, so a refused line changes nothing through its routine;
// the result is then whatever the check left in refused, 1 unless it sets another. An unmatched
// line is an error only if it isn't blank.
int32_t execute_script_command(int32_t code, char* line) {
  const int32_t i = code - kScriptCodeFirst;
  if (i >= 0 && i < kCodeCount) {
    if (const ScriptRoutine routine = routine_index().routine[i]) {
      int32_t refused = 1;
      if (!script_check_ranges(code, line, &refused)) return refused;
      return routine(code, line);
    }
  }
  // A word not in the table, or a keyword without a routine.
  if (is_blank_line(line)) return 1;
  return script_error(line);
}

int32_t execute_script_line(char* line) {
  if (!line) return 1;
  clean_line(line);
  return execute_script_command(lookup_script_keyword(line), line);
}

// Runs no command; it only tells the caller which frame action the line asks for.
int32_t classify_script_line(char* line) {
  if (!line) return 0;
  clean_line(line);
  const int32_t code = lookup_script_keyword(line);
  if (code == kKwRender) return kScriptRenderFrame;
  if (code == kKwRewriteImage) return kScriptRewriteFrame;
  return 0;
}

int32_t script_code_state(int32_t code) {
  const int32_t i = code - kScriptCodeFirst;
  return i >= 0 && i < kCodeCount && routine_index().routine[i] ? 1 : 0;
}

// Staleness is stored as a step equal to land_width, read at the time of the call, not as a flag.
void script_mark_shades_stale() { derived_data.shades_done_step = land_width; }

void script_mark_colors_cliffs_stale() {
  derived_data.colors_done_step = land_width;
  derived_data.cliffs_done_step = land_width;
}

void script_mark_palette_stale() { derived_data.palette_stale = land_width; }
