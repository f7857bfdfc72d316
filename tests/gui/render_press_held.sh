# A press made on a panel while a render runs is over for the program: the Light panel's Brightness slider pressed
# during a long render, the button held while the pointer moves onto the Exaggeration toggle until the render has
# ended, then let go there, changes neither the toggle nor the brightness. The program runs on one processor, so that
# the render lasts.
source "$(dirname "$0")/gui_lib.sh"
read_field() { python3 "$source_dir/tests/gui/read_field.py" "$@"; }
program_cores=$(first_core)
start_program "$source_dir/tests/gui/long_scene.scr"
wait_started
open_light_panel

click_render_tool
wait_for "no render under way" render_under_way
# The Light panel brought forward over the render window, as a person clicks its title bar (the test display has no
# window manager to do it).
xdotool windowraise "$light"
wait_shows "$light" light_before.png light_raised.png "" "the Light panel was not shown again over the render window"
xdotool mousemove --window "$light" "$thumb" 422 mousedown 1
render_under_way || fail "the render was over before the press on the slider was made ($seen)"
# The pointer goes onto the Exaggeration toggle as a hand moves it, the button held.
xdotool mousemove --window "$light" $((thumb + 20)) 400 sleep 0.1 mousemove --window "$light" 246 300 \
  sleep 0.1 mousemove --window "$light" 246 272
screenshot pressed_during_render
wait_for "the render did not end while the button was held" render_ended
# A few pixels on, and the button let go on the toggle.
xdotool mousemove --window "$light" 250 270 sleep 0.3 mouseup 1
wait_settled "$light" light_after.png "the Light panel was never drawn after the button was let go"
screenshot released_after_render
convert light_after.png -crop "$exaggeration" +repage exaggeration_after.png
[ "$(pixels_differ exaggeration_before.png exaggeration_after.png)" = 0 ] ||
  fail "the press made during the render, let go after it on the Exaggeration toggle, clicked the toggle"
[ "$(read_field light_after.png 222 388 6)" = "$brightness" ] ||
  fail "the press made during the render moved the brightness from $brightness to $(read_field light_after.png 222 388 6)"
quit_through_menu
echo PASS
