# The file dialogs, with a list of recent files longer than the start folder's listing: in File > Open Landscape and
# in the surface-feature import (F6, "All files" chosen), the recent files asked for as a person does (a click on the
# first place of the side bar, "Recent" where it is offered, or Alt+R), "/" typed, and a click on a row of the list
# below the start folder's last. GTK 3.24's chooser kept the recent files on screen, looked that row up in the
# folder's list, past its end, and the program ended with SIGSEGV. The program goes on, each dialog is cancelled with
# Esc, a landscape chosen afterwards loads, and the list of recent files keeps every entry it had. The list is the
# test's own, in its own data folder.
source "$(dirname "$0")/gui_lib.sh"
# The pictures never go into the start folder, whose listing must stay as counted while a dialog shows it.
if [ "$shots" = "$work" ]; then
  shots="${work%/}.shots"
  mkdir -p "$shots"
  rm -f "$shots"/*.png
fi
cp "$source_dir/examples/valley.d4s" valley.d4s
cp valley.d4s hills.d4s

# Thirty recent landscapes in another folder, each used a moment ago (the toolkit leaves out entries older than a
# month).
recent_count=30
rm -rf "$work.recent"
mkdir -p "$work.recent"
recent_list="$XDG_DATA_HOME/recently-used.xbel"
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"'
  echo '      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">'
  for i in $(seq -w 1 "$recent_count"); do
    cp valley.d4s "$work.recent/recent$i.d4s"
    echo "  <bookmark href=\"file://$work.recent/recent$i.d4s\" added=\"$now\" modified=\"$now\" visited=\"$now\">"
    echo "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"application/octet-stream\"/>"
    echo "      <bookmark:applications><bookmark:application name=\"dalvenor\" exec=\"'dalvenor %u'\""
    echo "        modified=\"$now\" count=\"1\"/></bookmark:applications></metadata></info>"
    echo "  </bookmark>"
  done
  echo '</xbel>'
} >"$recent_list"

# The rows of the dialogs' lists: 23 pixels apart, the first 82 pixels down, below the location field that "/" opens.
row_y() {
  echo $((82 + ($1 - 1) * 23))
}

# 0 when the program has ended, or when it is idle (threads_asleep).
idle_or_ended() {
  kill -0 "$app_pid" 2>/dev/null || return 0
  threads_asleep
}

# 0 while the program runs; else the failure, with its exit status and the end of what it printed.
still_running() {
  kill -0 "$app_pid" 2>/dev/null && return 0
  wait_exit 5
  fail "the program ended with status $? $1 (stderr: $(grep -m 3 -E 'ends abnormally|SEGV|running:' program.err))"
}

# In the dialog titled $1 (a pattern), just opened: once it is drawn and waits, the recent files asked for in the way
# $3 says ("place": the side bar's first place, "key": Alt+R), "/" typed and a click on row $2 of the list; the program
# still runs after each; then Esc closes the dialog. $4 names the pictures.
recent_typed_click() {
  local dlg
  dlg=$(wait_window "$1") || fail "no dialog $1"
  wait_idle "before the recent files were asked for in $1"
  if [ "$3" = key ]; then
    keys_to "$dlg" alt+r
  else
    click_in "$dlg" 60 21  # the side bar's first place: "Recent" where it is offered
  fi
  wait_idle "after the recent files were asked for in $1"
  screenshot "$4_recent_asked"
  focus_window "$dlg"
  xdotool type --delay 60 /
  wait_idle "after / was typed into $1"
  screenshot "$4_typed"
  click_in "$dlg" 400 "$(row_y "$2")"
  poll "$wait_limit" idle_or_ended
  still_running "after a click on row $2 of $1"
  wait_idle "after a click on row $2 of $1"
  screenshot "$4_row_clicked"
  keys_to "$dlg" Escape
  wait_gone "$1" || fail "the dialog $1 did not close with Esc"
  wait_idle "after $1 was cancelled"
  still_running "after $1 was cancelled"
}

# The row clicked in each try: one of the first rows below the start folder's listing (folders, the landscapes, the
# program's and the test's own files), as the toolkit read past the folder's list. What it read there differed from
# one try to the next, and the program did not end at every one: three tries in each dialog, the second with Alt+R.
row_below_folder() {
  local entries
  entries=$(ls -A | wc -l)
  [ $((entries + $1)) -le 25 ] || fail "the start folder lists too many entries for the rows shown ($entries)"
  echo $((entries + $1))
}
way_of_try() {
  if [ "$1" = 2 ]; then echo key; else echo place; fi
}

start_program
wait_started
main=$(wait_window '^Dalvenor$') || fail "no main window"
topo=$(wait_window '^Topo$') || fail "no Topo window"

for try in 1 2 3; do
  row=$(row_below_folder "$try")
  click_file_menu_item 12  # Open Landscape
  recent_typed_click '^Load Dalvenor Landscape$' "$row" "$(way_of_try "$try")" "open_landscape_$try"
done

# The surface-feature import opens with its key; its filter is set to "All files" as a person does, with the filter
# box at the dialog's lower right and the second entry of its list.
for try in 1 2 3; do
  row=$(row_below_folder "$try")
  wait_idle "before F6"
  keys_to "$main" F6
  import=$(wait_window '^Import surface features$') || fail "F6 opened no dialog"
  wait_idle "before the filter box was clicked"
  geometry "$import"
  click_in "$import" $((WIDTH - 51)) $((HEIGHT - 70))
  wait_idle "after the filter box was clicked"
  xdotool key Down Return
  wait_idle "after All files was chosen"
  screenshot "import_all_files_$try"
  recent_typed_click '^Import surface features$' "$row" "$(way_of_try "$try")" "import_features_$try"
done

# A landscape chosen afterwards loads (the map changes), and the list of recent files still holds every entry it had.
wait_settled "$topo" topo_before.png "the map was never drawn"
click_file_menu_item 12
choose_in_file_dialog '^Load Dalvenor Landscape$' "$work/valley.d4s" open
wait_window_change "$topo" topo_before.png topo_valley.png || fail "the map does not show the landscape chosen"
kept=$(grep -c "href=\"file://$work.recent/recent[0-9]*.d4s\"" "$recent_list")
[ "$kept" = "$recent_count" ] || fail "the list of recent files holds $kept of its $recent_count entries"
quit_through_menu
echo PASS
