// Keeping the elevations in the minimum grid until the user accepts an operation, and putting them back.
#include "engine/landscape/elevation_undo.h"

#include "engine/core/grid.h"
#include "engine/ui/requesters.h"

ElevationUndo keep_elevations_for_undo() {
  if (min_elevation_rows != nullptr && elevation_rows != nullptr) {
    for (int32_t y = 0; y < grid_height; ++y) copy_u16(elevation_rows[y], min_elevation_rows[y], grid_width);
    return ElevationUndo::kKept;
  }
  return requester("Not Enough memory for UNDO buffer.", "Continue", "Cancel", Closing::kSecondAnswer) == 1 ? ElevationUndo::kNone
                                                                                     : ElevationUndo::kCancelled;
}

void restore_kept_elevations() {
  for (int32_t y = 0; y < grid_height; ++y) copy_u16(min_elevation_rows[y], elevation_rows[y], grid_width);
}
