# The Light panel's compass letters light up where they place the sun: W after a click on W, E after a click on
# E. The Sky panel's sun and moon knobs open the direction picker on the body's own direction; a click on the
# dial moves that body, so the picker opens on the new direction next time, and the light stays as it was.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1

# The picture of a panel's button area: $1 window, $2 x, $3 y of the button's text, into $4.
button_shot() {
  import -window "$1" shot_panel.png 2>/dev/null
  convert shot_panel.png -crop "24x28+$(($2 - 8))+$(($3 - 8))" +repage "$4"
}
same() { [ "$(pixels_differ "$1" "$2")" = 0 ]; }

# Compass: E is lit at start (the sun in the east).
click_tool 5
light=$(wait_window '^Light$' 20) || fail "no Light panel"
sleep 1
button_shot "$light" 262 72 e_lit.png
button_shot "$light" 198 72 w_dark.png
click_in "$light" 202 79  # W
sleep 1
button_shot "$light" 262 72 e_after_w.png
button_shot "$light" 198 72 w_after_w.png
same e_lit.png e_after_w.png && fail "after a click on W the E letter is still lit"
same w_dark.png w_after_w.png && fail "after a click on W the W letter is not lit"
click_in "$light" 266 79  # E
sleep 1
button_shot "$light" 262 72 e_after_e.png
button_shot "$light" 198 72 w_after_e.png
same e_lit.png e_after_e.png || fail "after a click on E the E letter is not lit"
same w_dark.png w_after_e.png || fail "after a click on E the W letter is still lit"
import -window "$light" light_before.png

# Opens the picker from the Sky panel's knob at $1,$2 and waits for it; its id in $picker.
open_picker() {
  click_in "$sky" "$1" "$2"
  picker=$(wait_window '^(Set sun position|Set moon position)$' 20) || fail "the knob at $1,$2 opened no direction picker"
  sleep 1
}
close_picker() {
  click_in "$picker" 20 20 3  # the right button cancels
  wait_gone '^(Set sun position|Set moon position)$' 10 || fail "the right button did not close the picker"
}
# Points at the dial point $1,$2 (picker pixels) and clicks there.
pick_at() {
  xdotool mousemove --window "$picker" "$1" "$2"
  sleep 0.3
  xdotool mousemove --window "$picker" "$1" $(($2 + 1))
  sleep 0.3
  click_in "$picker" "$1" $(($2 + 1))
  wait_gone '^(Set sun position|Set moon position)$' 10 || fail "a click on the dial did not close the picker"
}

click_tool 6
sky=$(wait_window '^Sky$' 20) || fail "no Sky panel"
sleep 1
for body in sun moon; do
  if [ $body = sun ]; then knob_y=348; else knob_y=232; fi
  open_picker 246 $knob_y
  import -window "$picker" ${body}_before.png
  close_picker
  open_picker 246 $knob_y
  pick_at 100 110  # north-west, well above the horizon
  open_picker 246 $knob_y
  import -window "$picker" ${body}_after.png
  screenshot ${body}_picker
  close_picker
  [ "$(pixels_differ ${body}_before.png ${body}_after.png)" -gt 20 ] ||
    fail "the $body picker opens on the old direction after the $body was moved"
done

# The light did not follow the sun body.
click_tool 5
light=$(wait_window '^Light$' 20) || fail "no Light panel"
sleep 1
import -window "$light" light_after.png
same light_before.png light_after.png || fail "moving the sun body changed the Light panel"
quit_through_menu
echo PASS
