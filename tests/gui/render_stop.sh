# Esc, the render window's right button and a click on the note in its menu bar ("Press right mouse button to abort
# rendering"), with the program running or held stopped meanwhile, each stop a long render at once: the render
# window goes away, no menu is left open and the program keeps running; quitting while a render runs stops it and
# ends the program with exit status 0. The program runs on one processor, so that each render lasts.
source "$(dirname "$0")/gui_lib.sh"
program_cores=$(first_core)
start_program "$source_dir/tests/gui/long_scene.scr"
wait_started
click_render_tool
wait_render_window "for the render stopped by Esc"
screenshot render_running
main=$(wait_window '^Dalvenor$')
keys_to "$main" Escape
wait_hidden "$rw" || fail "Esc did not stop the render"
kill -0 "$app_pid" || fail "the program ended after Esc"
wait_window '^Topo$' >/dev/null || fail "the map window is gone after Esc"
# The right button on the render window stops a render the same way.
click_render_tool
wait_render_window "for the render stopped by the right button"
click_in "$rw" 100 100 3
wait_hidden "$rw" || fail "the right button did not stop the render"
kill -0 "$app_pid" || fail "the program ended after the right button"

# 0 when the render window is gone; fails when the render it showed has gone on by a quarter of its work since the
# progress $1: the click on its note did not stop it.
stopped_since() {
  window_visible "$rw" || return 0
  local now
  now=$(render_progress "$rw")
  [ -z "$now" ] || [ "$now" -lt $(($1 + 25)) ] ||
    fail "the render went on to $now% after the click on its note at $1%"
  seen="the render window still shown, titled \"$(xdotool getwindowname "$rw" 2>/dev/null)\""
  return 1
}
# 0 when no menu of the program is open.
no_menu_open() {
  local w
  w=$(menu_windows)
  seen="a menu of the program open (window $w)"
  [ -z "$w" ]
}
# A click on the note, with the program running ("running") or held stopped while the click is made ("stopped").
for held in running stopped; do
  click_render_tool
  wait_for "no render under way for the click on its note ($held)" render_under_way
  at=$progress
  [ "$held" = stopped ] && kill -STOP "$app_pid"
  click_in "$rw" 30 10  # the note, in the render window's menu bar
  [ "$held" = stopped ] && kill -CONT "$app_pid"
  wait_for "the click on the note ($held) did not stop the render" stopped_since "$at"
  wait_for "a menu was left open after the click on the note ($held)" no_menu_open
  kill -0 "$app_pid" || fail "the program ended after the click on the note ($held)"
  wait_idle "after the click on the note ($held)"
  no_menu_open || fail "a menu was left open after the click on the note ($held), the program at rest"
  screenshot "note_click_$held"
done
# A second render, and Exit while it runs.
click_render_tool
wait_render_window "for the second render"
quit_through_menu
echo PASS
