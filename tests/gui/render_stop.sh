# Esc, the render window's right button and a click on the note in its menu bar ("Press right mouse button to abort
# rendering", checked on the screen to be where the click goes), with the program running or held stopped meanwhile,
# each stop a long render at once: the render window goes away, no menu is left open and the program keeps running;
# quitting while a render runs stops it and ends the program with exit status 0. The program runs on one processor,
# so that each render lasts.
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
# The note the render window's menu bar shows while a render runs, and the point of the window the test clicks on it.
note="Press right mouse button to abort rendering"
note_x=30
note_y=10
# 0 when the render window's menu bar shows the note over the point ($1, $2) of the window: the note drawn in the
# menu's font (DejaVu Sans of 13 pixels, the theme's text colour on the bar's ground) is found in the picture of the
# bar, and the point lies on the text found.
note_at() {
  local ground found difference at width height
  geometry "$rw"
  shot "$rw" menu_bar.png "$((WIDTH < 640 ? WIDTH : 640))x28+0+0" || return 1
  ground=$(convert menu_bar.png -format '#%[hex:p{2,2}]' info: 2>/dev/null)
  convert -background "$ground" -fill '#2E3436' -font DejaVu-Sans -pointsize 13 label:"$note" note.png
  read -r width height < <(identify -format '%w %h' note.png)
  found=$(compare -metric RMSE -subimage-search menu_bar.png note.png null: 2>&1)
  difference=$(sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' <<<"$found")
  at=$(sed -n 's/.*@ *\([0-9]*\),\([0-9]*\).*/\1 \2/p' <<<"$found")
  seen="the note found with a difference of ${difference:-unknown} at (${at/ /, }) of the menu bar, ${width}x$height"
  [ -n "$difference" ] && [ -n "$at" ] && awk -v d="$difference" 'BEGIN { exit !(d < 0.12) }' || return 1
  set -- "$1" "$2" $at
  [ "$1" -ge "$3" ] && [ "$1" -lt $(($3 + width)) ] && [ "$2" -ge "$4" ] && [ "$2" -lt $(($4 + height)) ]
}
# 0 when the note is shown where the test clicks it (note_at) while the render runs; fails with what the bar showed
# last while the render ran once the render is over.
note_seen=""
note_where_clicked() {
  window_visible "$rw" && [ "$(xdotool getwindowname "$rw" 2>/dev/null)" != "Dalvenor Image" ] ||
    fail "the render ended before its window's menu bar showed \"$note\" where the test clicks it" \
      "($note_x, $note_y) (last seen: ${note_seen:-nothing})"
  note_at "$note_x" "$note_y" && return 0
  note_seen=$seen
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
  note_seen=""
  wait_for "the render window's menu bar does not show \"$note\" where the test clicks it ($note_x, $note_y)" \
    note_where_clicked
  at=$(render_progress "$rw")
  at=${at:-$progress}
  [ "$held" = stopped ] && kill -STOP "$app_pid"
  click_in "$rw" "$note_x" "$note_y"  # the note, in the render window's menu bar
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
