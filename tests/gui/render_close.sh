# "Close!" is an item of the render window's menu bar: one click on it hides the window, render after render, and
# the "Pan" menu beside it still opens as a menu with its items.
source "$(dirname "$0")/gui_lib.sh"
start_program "$source_dir/tests/gui/small_scene.scr"
wait_started

# Renders with the Select window's Render tool and waits until the render has ended (the title is the picture's
# again, the menu bar's first entry is "Close!").
render_and_wait() {
  click_render_tool
  wait_render_ended
}

# One click on "Close!", at the left of the window's menu bar.
close_with_one_click() {
  click_in "$rw" 20 10
  wait_hidden "$rw" || { screenshot "after_close_$1"; fail "one click on \"Close!\" did not close the render window ($1)"; }
  wait_idle "after \"Close!\" ($1)"
  screenshot "after_close_$1"
  open_menu_window 0 >/dev/null && fail "a menu is left open after \"Close!\" ($1)"
  return 0
}

render_and_wait
screenshot rendered
close_with_one_click first
render_and_wait
# "Pan", right of "Close!": its menu opens and closes again without closing the window.
click_in "$rw" 75 10
pan=$(open_menu_window) || fail "the Pan menu did not open"
wait_idle "while the Pan menu opened"
screenshot pan_menu
geometry "$pan"
[ "$HEIGHT" -gt 100 ] || fail "the Pan menu is not a menu of its six items (height $HEIGHT)"
xdotool key Escape
wait_hidden "$pan" || fail "Esc did not close the Pan menu"
wait_idle "after the Pan menu closed"
window_visible "$rw" || fail "opening Pan closed the render window"
close_with_one_click second
quit_through_menu
echo PASS
