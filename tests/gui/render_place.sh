# The render window first shows where the tools stay in reach: a 640 by 480 picture, too wide to show beside the
# tool bar on the test's 1280 screen, shows left of it, below the main window's menu bar.
source "$(dirname "$0")/gui_lib.sh"
start_program "$source_dir/tests/gui/render_place.scr"
wait_started
select_id=$(wait_window '^Select$') || fail "no tool bar"
geometry "$select_id"
tools_left=$X
click_render_tool
wait_render_window
# Its place, once the window has taken it: the same after the program has come to rest (program_idle looks for a
# second).
placed() {
  local before
  geometry "$rw"
  before="$WIDTH $HEIGHT $X $Y"
  program_idle || return 1
  geometry "$rw"
  seen="$WIDTH x $HEIGHT at ($X, $Y), before $before"
  [ "$before" = "$WIDTH $HEIGHT $X $Y" ]
}
wait_for "the render window does not stay in one place" placed
screenshot render_placed
[ "$WIDTH" -ge 640 ] || fail "the render window is $WIDTH wide, narrower than its picture"
[ $((X + WIDTH)) -le "$tools_left" ] || fail "the render window at x $X, $WIDTH wide, covers the tool bar at x $tools_left"
[ "$Y" -ge 25 ] || fail "the render window at y $Y covers the main window's menu bar"
quit_through_menu
echo PASS
