// The enlarge commands of the Creation panel: what the user is asked and told around the resampling.
#include "engine/commands/enlarge_command.h"

#include <algorithm>

#include "engine/core/command_ids.h"
#include "engine/core/grid.h"
#include "engine/landscape/resample.h"
#include "engine/panels/region_picks.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/requesters.h"
#include "engine/ui/status.h"

int32_t enlarge_section_command(int32_t command) {
  int32_t column = 0, row = 0;
  if (command != kCmdEnlargeAll) {
    show_status("Mark Region:");
    if (pick_region_corner(&column, &row) != 1) return -1;
    column = std::max(0, std::min(column, land_width / 2 - 1));
    row = std::max(0, std::min(row, land_height / 2 - 1));
  } else if (!enlarge_all_fits()) {
    requester("Unable to enlarge: a side would exceed 8194 samples.", "  OK  ", nullptr);
    return 0;
  }
  const int32_t fill = requester("Choose fill type:", "Interpolate", "Duplicate") == 1 ? kFillInterpolate : kFillDuplicate;
  // The section's enlargement takes its work copy of the elevations itself; the whole landscape's goes to new grids.
  // The shading stays as it is until one of them is done.
  show_status("Enlarge");
  const int32_t result = command == kCmdEnlargeAll ? enlarge_all(fill) : enlarge_region(column, row, fill);
  show_status("Adjust Height");
  if (result == 0) memory_requester("Unable to enlarge: out of memory", "  OK  ", nullptr);
  return result;
}
