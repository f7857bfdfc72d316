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

start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
click_tool 5
light=$(wait_window '^Light$' 20) || fail "the Light panel did not open"
sleep 2
import -window "$light" light_before.png
[ "$(python3 "$reader" light_before.png 222 140 6)" = 45 ] || fail "the Light panel does not show the start declination"
[ "$(python3 "$reader" light_before.png 222 168 6)" = -90 ] || fail "the Light panel does not show the start azimuth"
preview=$(wait_window '^Preview$')
import -window "$preview" preview_before.png

click_in "$light" 234 79
picker=$(wait_window '^Select light source$' 20) || fail "the knob did not open the direction picker"
sleep 2
import -window "$picker" picker.png
screenshot picker_open
# The picker's fields (its box lies 8 pixels up and left of its window) show the light's start direction.
elevation=$(python3 "$reader" picker.png 196 294 6)
azimuth=$(python3 "$reader" picker.png 196 322 6)
near "$elevation" 45.406 || fail "the picker's Declination field shows \"$elevation\" on opening"
[ "$azimuth" = -90 ] || fail "the picker's Azimuth field shows \"$azimuth\" on opening"

# The dial's centre is at 128,160 of the window.
xdotool mousemove --window "$picker" 170 112
sleep 0.5
xdotool mousemove --window "$picker" 173 115
sleep 1
xdotool click 1
wait_gone '^Select light source$' 20 || fail "a click on the dial did not close the picker"
sleep 2
import -window "$light" light_after.png
screenshot light_after
elevation=$(python3 "$reader" light_after.png 222 140 6)
azimuth=$(python3 "$reader" light_after.png 222 168 6)
near "$elevation" 45 || fail "the Light panel's Declination shows \"$elevation\" after the picker, not 45"
near "$azimuth" -45 || fail "the Light panel's Azimuth shows \"$azimuth\" after the picker, not -45"
convert light_before.png -crop 24x24+262+72 +repage east_before.png
convert light_after.png -crop 24x24+262+72 +repage east_after.png
[ "$(pixels_differ east_before.png east_after.png)" -gt 0 ] || fail "the compass still shows the sun in the east"
masked light_before.png before_masked.png
masked light_after.png after_masked.png
[ "$(pixels_differ before_masked.png after_masked.png)" -eq 0 ] || fail "the picker left drawing on the Light panel"
import -window "$preview" preview_after.png
[ "$(pixels_differ preview_before.png preview_after.png)" -gt 500 ] || fail "the preview is not shaded by the new light"
quit_through_menu
echo PASS
