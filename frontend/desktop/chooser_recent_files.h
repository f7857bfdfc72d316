// Keeps the toolkit's GTK file chooser away from its view of the user's recent files.
#pragma once

// GTK 3.24's file chooser ends the program with an invalid memory access after its "Recent" view was shown and a
// location is typed ("/", Ctrl+L, a letter): it leaves the recent files on screen while it takes the row clicked
// next for a row of its folder's list, past that list's end. The program's dialogs therefore never show that view:
// the dialog's side bar offers no "Recent" place (kept hidden whenever the chooser would show it again) and Alt+R,
// the chooser's key to the view, does nothing. The user's list of recent files is neither read into the dialog nor
// changed by this: files chosen are still added to it. dialog is the toolkit's widget of the file dialog; without
// GTK under the toolkit nothing is done.
void keep_chooser_off_recent_files(void* dialog);
