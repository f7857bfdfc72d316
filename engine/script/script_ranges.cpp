// The interpreter's range check of script numbers against the table shared with the landscape readers.
#include "engine/script/script_ranges.h"

#include <cstdio>

#include "engine/script/script_arguments.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_keywords.h"
#include "engine/core/setting_ranges.h"
#include "engine/core/text.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/requesters.h"

int32_t script_check_ranges(int32_t code, const char* line, int32_t* result) {
  for (const SettingRange* row = setting_ranges; row->name; ++row) {
    for (const ScriptNumberUse& use : row->script) {
      if (use.code == 0) break;
      if (use.code != code) continue;
      // Read as far as the command reads, in double precision: the command rounds the number to a single, which may
      // carry a number just past an edge onto it, so the check looks at the number as written. Every edge of the
      // table is a single, so a number within a range stays within it once rounded. A number beyond any double is
      // left to the command's own reading, which refuses it.
      ScriptDecimals args;
      if (!script_read_decimals(line, use.number + 1, &args)) return 1;
      const double value = args.value[use.number];
      if (setting_in_range(*row, value)) continue;
      char keyword[64];
      script_first_word(line, keyword, sizeof keyword);
      char detail[160];
      format_out_of_range(visible_text(keyword).c_str(), *row, value, detail, sizeof detail);
      ++script_errors_shown;
      std::snprintf(text_buffer, sizeof text_buffer, "Script error: %s", detail);
      *result = requester(text_buffer, "Continue", "Cancel", Closing::kSecondAnswer) == 1 ? 1 : -1;
      return 0;
    }
  }
  return 1;
}
