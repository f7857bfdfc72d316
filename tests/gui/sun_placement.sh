# The Light panel's compass letters light up where they place the sun: W after a click on W, E after a click on
# E. The Sky panel's sun knob opens the light source picker on the light's direction, as the Light panel's knob
# does: a click on its dial turns the light, and the Light panel's angles and the Sky panel's knob follow. The
# moon knob opens the moon's picker on the moon's direction; a click on its dial moves the moon, so the picker
# opens on the new direction next time, and the light stays as it was.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started

# The picture of a panel's button area: $1 window, $2 x, $3 y of the button's text, into $4.
button_shot() {
  shot "$1" shot_panel.png || return 1
  convert shot_panel.png -crop "24x28+$(($2 - 8))+$(($3 - 8))" +repage "$4"
}
same() { [ "$(pixels_differ "$1" "$2")" = 0 ]; }
# 0 when the compass letters E and W of the Light panel look as the pictures $1 and $2 say: "lit" or "dark" ($3 and
# $4, as they looked at start).
compass_is() {
  button_shot "$light" 262 72 e_now.png && button_shot "$light" 198 72 w_now.png || return 1
  seen="E $(same e_lit.png e_now.png && echo lit || echo "not lit"), W $(same w_dark.png w_now.png && echo dark || echo "not dark")"
  case "$1 $2" in
    "lit dark") same e_lit.png e_now.png && same w_dark.png w_now.png ;;
    "dark lit") ! same e_lit.png e_now.png && ! same w_dark.png w_now.png ;;
  esac
}

# Compass: E is lit at start (the sun in the east).
click_tool 5
light=$(wait_window '^Light$') || fail "no Light panel"
wait_settled "$light" light_start.png "the Light panel was never drawn"
button_shot "$light" 262 72 e_lit.png
button_shot "$light" 198 72 w_dark.png
click_on "$light" 202 79  # W
poll "$wait_limit" compass_is dark lit || fail "after a click on W the W letter is not lit alone ($seen)"
click_on "$light" 266 79  # E
poll "$wait_limit" compass_is lit dark || fail "after a click on E the E letter is not lit alone ($seen)"

reader="$source_dir/tests/gui/read_field.py"
# A float field's text as a number within 0.01 of the expected value.
near() {
  awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a ~ /^-?[0-9.]+$/ && d < 0.01) }'
}
# Opens the picker titled $3 from the Sky panel's knob at $1,$2 and waits for it to be drawn; its id in $picker.
open_picker() {
  wait_settled "$sky" sky_panel.png "the Sky panel was never drawn"
  click_on "$sky" "$1" "$2"
  picker=$(wait_window "^$3\$") || fail "the knob at $1,$2 opened no picker titled \"$3\""
  wait_settled "$picker" picker_open.png "the picker \"$3\" was never drawn"
}
close_picker() {
  click_in "$picker" 20 20 3  # the right button cancels
  wait_gone "^$1\$" || fail "the right button did not close the picker \"$1\""
}
# Points at the dial point $1,$2 (picker pixels) and clicks there; the picker is titled $3.
pick_at() {
  xdotool mousemove --window "$picker" "$1" "$2"
  sleep 0.3
  xdotool mousemove --window "$picker" "$1" $(($2 + 1))
  sleep 0.3
  click_in "$picker" "$1" $(($2 + 1))
  wait_gone "^$3\$" || fail "a click on the dial did not close the picker \"$3\""
}
# The picker's angle fields (its box lies 8 pixels up and left of its window), as drawn when it opened: declination,
# then azimuth.
picker_angles() {
  echo "$(python3 "$reader" picker_open.png 196 294 6) $(python3 "$reader" picker_open.png 196 322 6)"
}
# The Light panel's declination and azimuth into $light_declination and $light_azimuth, once it is drawn.
light_angles() {
  wait_settled "$light" light_now.png "the Light panel was never drawn"
  light_declination=$(python3 "$reader" light_now.png 222 140 6)
  light_azimuth=$(python3 "$reader" light_now.png 222 168 6)
}

light_angles
cp light_now.png light_e.png
click_tool 6
sky=$(wait_window '^Sky$') || fail "no Sky panel"

# The sun knob: the light source picker on the light's direction, as the Light panel shows it (the sun in the east).
wait_settled "$sky" sky_before.png "the Sky panel was never drawn"
open_picker 246 348 "Select light source"
read -r declination azimuth <<<"$(picker_angles)"
near "$declination" "$light_declination" ||
  fail "the Sky knob's picker shows declination \"$declination\", not the light's $light_declination"
[ "$azimuth" = -90 ] || fail "the Sky knob's picker shows azimuth \"$azimuth\", not the light's -90"
screenshot sun_picker
pick_at 170 114 "Select light source"  # north-east, 45 degrees up
convert sky_before.png -crop 40x40+226+328 +repage knob_before.png
wait_window_change "$sky" knob_before.png knob_after.png "" 0 40x40+226+328 || fail "the Sky panel's sun knob did not follow the pick"
open_picker 246 348 "Select light source"
read -r declination azimuth <<<"$(picker_angles)"
close_picker "Select light source"
[ "$azimuth" != -90 ] || fail "the Sky knob's picker reopens on the old direction after the pick"
awk -v a="$azimuth" 'BEGIN { exit !(a ~ /^-?[0-9.]+$/ && a > -50 && a < -40) }' ||
  fail "the pick in the north-east gave azimuth \"$azimuth\""
click_tool 5
light=$(wait_window '^Light$') || fail "no Light panel"
light_angles
cp light_now.png light_after_sun.png
near "$light_declination" "$declination" ||
  fail "the Light panel's declination did not follow the Sky knob's pick ($declination)"
near "$light_azimuth" "$azimuth" ||
  fail "the Light panel's azimuth did not follow the Sky knob's pick ($azimuth)"

# The moon knob: the moon's own picker; a pick moves the moon and leaves the light alone.
click_tool 6
sky=$(wait_window '^Sky$') || fail "no Sky panel"
open_picker 246 232 "Set moon position"
cp picker_open.png moon_before.png
close_picker "Set moon position"
open_picker 246 232 "Set moon position"
pick_at 100 110 "Set moon position"  # north-west, well above the horizon
open_picker 246 232 "Set moon position"
cp picker_open.png moon_after.png
screenshot moon_picker
close_picker "Set moon position"
[ "$(pixels_differ moon_before.png moon_after.png)" -gt 20 ] || fail "the moon picker opens on the old direction after the moon was moved"
click_tool 5
light=$(wait_window '^Light$') || fail "no Light panel"
wait_settled "$light" light_after_moon.png "the Light panel was never drawn"
same light_after_sun.png light_after_moon.png || fail "moving the moon changed the Light panel"
quit_through_menu
echo PASS
