# "Close!" is an item of the render window's menu bar: one click on it hides the window, render after render, and
# the "Pan" menu beside it still opens as a menu with its items.
source "$(dirname "$0")/gui_lib.sh"
start_program "$source_dir/tests/gui/small_scene.scr"
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"

# Renders with the Select window's Render tool and waits until the render has ended (the title is the picture's
# again, the menu bar's first entry is "Close!").
render_and_wait() {
  click_render_tool
  local end=$((SECONDS + 120))
  while [ $SECONDS -lt $end ]; do
    if rw=$(render_window) && [ "$(xdotool getwindowname "$rw" 2>/dev/null)" = "Dalvenor Image" ]; then
      sleep 1
      return 0
    fi
    sleep 0.3
  done
  fail "the render did not end in the render window"
}

# One click on "Close!", at the left of the window's menu bar.
close_with_one_click() {
  click_in "$rw" 20 10
  wait_hidden "$rw" 5
  screenshot "after_close_$1"
  window_visible "$rw" && fail "one click on \"Close!\" did not close the render window ($1)"
  open_menu_window >/dev/null && fail "a menu is left open after \"Close!\" ($1)"
  return 0
}

render_and_wait
screenshot rendered
close_with_one_click first
render_and_wait
# "Pan", right of "Close!": its menu opens and closes again without closing the window.
click_in "$rw" 75 10
pan=$(open_menu_window) || fail "the Pan menu did not open"
screenshot pan_menu
geometry "$pan"
[ "$HEIGHT" -gt 100 ] || fail "the Pan menu is not a menu of its six items (height $HEIGHT)"
xdotool key Escape
sleep 1
window_visible "$rw" || fail "opening Pan closed the render window"
close_with_one_click second
quit_through_menu
echo PASS
