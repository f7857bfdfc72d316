# screen: 1024x768x24
# A picture larger than the screen: the render window keeps to the screen and shows scroll bars; the End and
# Insert keys and clicks into the bars move the picture in the window.
source "$(dirname "$0")/gui_lib.sh"
start_program "$source_dir/tests/gui/small_scene.scr" "$source_dir/tests/gui/big_image.scr"
wait_started
# The map panel's Render button.
topo=$(wait_window '^Topo$') || fail "no map window"
click_on "$topo" 150 340
wait_render_window

# Waits until the render has ended (while a render runs the window's first menu reads "Press right mouse button to
# abort rendering"; after it, "Close!") and the render window shows what it was drawing; keeps it as $1.png.
steady_shot() {
  wait_render_ended "for $1"
  wait_settled "$rw" "$1.png" "the render window never settled for $1"
}
# Waits until the render window shows the picture moved from the shot $1 by what was done ($2 says what), and keeps
# it, once drawn, as $3.png.
moved_shot() {
  wait_window_change "$rw" "$1.png" "$3.png" "" 0 || fail "$2 did not move the picture"
  steady_shot "$3"
  [ "$(pixels_differ "$1.png" "$3.png")" != 0 ] || fail "$2 did not move the picture"
}

steady_shot centred
screenshot render_scroll_centred
poll "$wait_limit" on_screen "$rw" 1024 768 || fail "the render window lies off the screen: $seen"
keys_to "$rw" End
moved_shot centred End corner
keys_to "$rw" Insert
moved_shot corner Insert top_left
# Clicks into the bars' troughs, near their far ends: the picture moves down, then right.
geometry "$rw"
click_in "$rw" $((WIDTH - 8)) $((HEIGHT - 40))
moved_shot top_left "a click into the vertical bar" bar_down
geometry "$rw"
click_in "$rw" $((WIDTH - 40)) $((HEIGHT - 8))
moved_shot bar_down "a click into the horizontal bar" bar_right
screenshot render_scroll_moved
quit_through_menu
echo PASS
