// Keeping the elevations aside while the user judges an operation that cannot be worked back from its result.
#pragma once

enum class ElevationUndo {
  kKept,       // the elevations are in the minimum grid: the user can be asked to accept the result
  kNone,       // no room to keep them, and the user chose to go on without
  kCancelled,  // no room to keep them, and the user cancelled: nothing may change
};

// Copies the elevations into the minimum grid (which the renderer rebuilds). Without that grid asks "Not Enough
// memory for UNDO buffer." with Continue and Cancel.
ElevationUndo keep_elevations_for_undo();
// Puts the elevations kept by keep_elevations_for_undo back.
void restore_kept_elevations();
