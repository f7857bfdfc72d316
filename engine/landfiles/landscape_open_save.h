// Opening a landscape of either format and the commands Open Landscape, Save Landscape and Save
// Elevations Only with their dialogs and questions.
#pragma once

#include <cstdint>

#include "engine/core/landscape_names.h"

// Loads a landscape file: 0 failed (after its message), 1 loaded, 2 loaded with the file's settings.
int32_t load_landscape(const char* path);

extern char landscape_path[256];  // the full path chosen last in a landscape dialog

// The file name and path of the landscape in memory, kept while a file requester writes the chosen file's into their
// buffers, so that they can be put back when that file does not replace the landscape.
struct KeptLandscapeNames {
  KeptLandscapeNames();
  void put_back() const;
  char name[sizeof landscape_file_name];
  char path[sizeof landscape_path];
};

// Start values of the dialogs' paths.
void reset_landscape_dialogs();
// Open Landscape: -1 cancelled, else the result of load_landscape. Unless a landscape was loaded, the name and
// path of the landscape in memory stay as they were.
int32_t load_landscape_dialog();
// Save Landscape (ask 0: every section; otherwise the sections are asked for): -1 cancelled or refused,
// else 1 written or 0 after a reported failure. Only a landscape written takes the chosen name and path; otherwise
// they stay as they were.
int32_t save_session_dialog(int32_t ask);
// Save Elevations Only: -1 cancelled or refused, else 1 or 0; the name and path as for Save Landscape.
int32_t save_old_dem_dialog();
