# screen: 1024x768x8
# On an 8-bit display the program starts with every window on the screen, renders through the 8-bit palette path of
# the render window, and Exit ends it with status 0.
source "$(dirname "$0")/gui_lib.sh"
start_program "$source_dir/tests/gui/small_scene.scr"
for name in Dalvenor Select Topo Preview Camera; do
  w=$(wait_window "^$name\$") || fail "window $name did not appear"
  poll "$wait_limit" on_screen "$w" 1024 768 || fail "window $name lies off the screen: $seen"
done
wait_idle "after its start-up"
topo=$(wait_window '^Topo$')
click_on "$topo" 150 340  # the map panel's Render button
wait_render_window "on the 8-bit display"
# The test display gives no picture to look at (a screenshot of the 8-bit screen is black), so the render's end is
# read from the window's title and from the program coming to rest; a fault in the palette path ends the program.
render_rested() {
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended while rendering on the 8-bit display"
  [ "$(xdotool getwindowname "$rw" 2>/dev/null)" = "Dalvenor Image" ] || { seen="the render window's title"; return 1; }
  program_idle
}
wait_for "the render did not end on the 8-bit display" render_rested
quit_through_menu
echo PASS
