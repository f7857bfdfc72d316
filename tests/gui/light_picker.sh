# The light picker: the Light panel's knob opens the direction picker, which shows the light's present direction in
# its own window (its angle fields filled) and draws nothing on the Light panel. A click on the dial 45 pixels right
# of and 45 above its centre takes the sun to azimuth -45 (north-east) and declination 45: afterwards the Light
# panel's Declination and Azimuth fields show those angles, its knob and compass changed (E is no longer lit) and
# nothing else on it, and the preview is shaded by the new light.
source "$(dirname "$0")/gui_lib.sh"
reader="$source_dir/tests/gui/read_field.py"

# A float field's text as a number within 0.01 of the expected value.
near() {
  awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a ~ /^-?[0-9.]+$/ && d < 0.01) }'
}
# The panel without its knob, compass and the two angle fields, which are expected to change.
masked() {
  convert "$1" -fill black -draw "rectangle 194,30 290,130" -draw "rectangle 218,136 274,188" "$2"
}
# 0 when the angle fields of the picture $1 at x $2, y $3 and $4 read as declination $5 and azimuth $6 (each within
# 0.01); the texts read into $elevation and $azimuth, and for a message into $seen.
angles_read() {
  elevation=$(python3 "$reader" "$1" "$2" "$3" 6)
  azimuth=$(python3 "$reader" "$1" "$2" "$4" 6)
  seen="declination \"$elevation\", azimuth \"$azimuth\""
  near "$elevation" "$5" && near "$azimuth" "$6"
}

start_program
wait_started
click_tool 5
light=$(wait_window '^Light$') || fail "the Light panel did not open"
wait_settled "$light" light_before.png "the Light panel was never drawn"
angles_read light_before.png 222 140 168 45 -90
[ "$elevation $azimuth" = "45 -90" ] || fail "the Light panel does not show the start direction: $seen"
preview=$(wait_window '^Preview$')
wait_settled "$preview" preview_before.png "the preview was never drawn"

click_on "$light" 234 79
picker=$(wait_window '^Select light source$') || fail "the knob did not open the direction picker"
wait_settled "$picker" picker.png "the direction picker was never drawn"
screenshot picker_open
# The picker's fields (its box lies 8 pixels up and left of its window) show the light's start direction.
angles_read picker.png 196 294 322 45.406 -90 && [ "$azimuth" = -90 ] ||
  fail "the picker's fields show $seen on opening"

# The dial's centre is at 128,160 of the window.
xdotool mousemove --window "$picker" 170 112
sleep 0.5
xdotool mousemove --window "$picker" 173 115
sleep 1
xdotool click 1
wait_gone '^Select light source$' || fail "a click on the dial did not close the picker"
# The Light panel, drawn again where the picker lay over it, shows the new direction, and nothing else changed on it.
convert light_before.png -crop 24x24+262+72 +repage east_before.png
masked light_before.png before_masked.png
light_shows_pick() {
  shot "$light" light_after.png || return 1
  angles_read light_after.png 222 140 168 45 -45 || return 1
  convert light_after.png -crop 24x24+262+72 +repage east_after.png
  [ "$(pixels_differ east_before.png east_after.png)" -gt 0 ] || { seen="the compass still shows the sun in the east"; return 1; }
  masked light_after.png after_masked.png
  seen="$(pixels_differ before_masked.png after_masked.png) pixels changed outside the knob, compass and angles"
  [ "$(pixels_differ before_masked.png after_masked.png)" -eq 0 ]
}
wait_settled "$light" light_after.png "the Light panel was never drawn again after the pick"
poll "$wait_limit" light_shows_pick || fail "the Light panel does not show the pick alone: $seen"
screenshot light_after
wait_window_change "$preview" preview_before.png preview_after.png || fail "the preview is not shaded by the new light"
quit_through_menu
echo PASS
