# Clicks and keys reach the program in the order a person makes them, each click where and in the window it was
# made, with the program busy or held stopped meanwhile (as a machine too busy to run it for a while):
# - a tap on the Camera panel's Auto exposure toggle counts where the button went up, though the pointer has left the
#   toggle before the program looks, stopped or idle;
# - a value typed into Camera X and one typed into Focal length, each after a click on its field, all while the
#   program is stopped, are both taken whole, each into its own field;
# - a tap on the map made while the Camera panel edits a field goes to the map (it zooms in), not to the panel, and
#   so does a press on the map made while the panel's call waits for the release of its Wide angle button;
# - a right tap during a drag of the Light panel's Brightness slider, over its Exaggeration toggle, is no click on the
#   toggle, nor is the left button still held after it.
source "$(dirname "$0")/gui_lib.sh"
read_field() { python3 "$source_dir/tests/gui/read_field.py" "$@"; }
start_program
wait_started
cam=$(wait_window '^Camera$') || fail "no Camera panel"
topo=$(wait_window '^Topo$') || fail "no map window"

# The face of the Camera panel's Auto exposure toggle ("  On  " or "  Off ").
exposure=48x16+222+404
# 0 when window $1 shows in the rectangle $2 exactly the picture $3.
face_is() {
  shot "$1" face.png "$2" || return 1
  seen="$(pixels_differ face.png "$3") pixels differ from $3"
  [ "$(pixels_differ face.png "$3")" = 0 ]
}
# 0 when window $1 shows in the rectangle $2 something other than the picture $3.
face_is_not() {
  shot "$1" face.png "$2" || return 1
  [ "$(pixels_differ face.png "$3")" != 0 ] || { seen="it still shows $3"; return 1; }
}
wait_settled "$cam" camera_start.png "the Camera panel was never drawn"
convert camera_start.png -crop "$exposure" +repage exposure_on.png

# ---- A tap on a toggle, the pointer gone from it before the program looks. ----
# The program held stopped while the button goes down and up on the toggle and the pointer moves on.
point_at "$cam" 246 412
kill -STOP "$app_pid"
xdotool mousedown 1 mouseup 1 mousemove --window "$cam" 150 460
kill -CONT "$app_pid"
wait_for "Auto exposure, tapped while the program was stopped, did not turn off" face_is_not "$cam" "$exposure" exposure_on.png
wait_settled "$cam" camera_off.png "the Camera panel was never drawn after Auto exposure was tapped"
convert camera_off.png -crop "$exposure" +repage exposure_off.png
screenshot exposure_off
# The program idle: the tap and the move made at once, as a quick hand makes them.
point_at "$cam" 246 412
xdotool mousedown 1 mouseup 1 mousemove --window "$cam" 150 460
wait_for "Auto exposure, tapped as the pointer left it, did not turn on again" face_is "$cam" "$exposure" exposure_on.png

# ---- Two fields clicked and typed into while the program is stopped. ----
point_at "$cam" 150 460
focus_window "$cam"
kill -STOP "$app_pid"
xdotool mousemove --window "$cam" 100 76 click 1
xdotool key space
xdotool type --delay 30 1000
xdotool key Return
xdotool mousemove --window "$cam" 262 338 click 1
xdotool key space
xdotool type --delay 30 45
xdotool key Return
kill -CONT "$app_pid"
wait_field "Camera X does not take the 1000 typed into it" "$cam" 58 68 7 1000
wait_field "Focal length does not take the 45 typed into it" "$cam" 222 330 6 45
wait_idle "after the two fields were typed into"
screenshot fields_typed
field_text "$cam" 58 68 7
[ "$seen" = 1000 ] || fail "Camera X reads \"$seen\" once the program is idle, not 1000"

# ---- A tap on the map while the Camera panel's call edits a field. ----
wait_settled "$topo" map_before.png "the map was never drawn before the tap on its zoom button"
field_text "$cam" 58 68 7
camera_x="$seen"
point_at "$cam" 150 460
focus_window "$cam"
kill -STOP "$app_pid"
xdotool mousemove --window "$cam" 100 76 click 1
xdotool key Return
tap "$topo" 17 129  # the map's zoom-in button
kill -CONT "$app_pid"
wait_window_change "$topo" map_before.png map_zoomed.png || fail "the tap on the map's zoom button did not reach the map"
wait_idle "after the tap on the map"
screenshot map_zoomed
field_text "$cam" 58 68 7
[ "$seen" = "$camera_x" ] || fail "Camera X reads \"$seen\" after Return, not $camera_x as before"
# A press on the map's zoom button made, and held, after a tap on the Camera panel's Wide angle button, while the
# program is stopped: the panel's call waits for its button's release while the map's press is already made, and the
# map's press goes to the map once that call is over, not to the panel.
wait_settled "$topo" map_before.png "the map was never drawn before the press on its zoom button"
field_text "$cam" 222 330 6
focal="$seen"
kill -STOP "$app_pid"
tap "$cam" 86 364  # Wide angle
xdotool mousemove --window "$topo" 17 129 mousedown 1
kill -CONT "$app_pid"
sleep 1  # the press held a second, as a slow hand holds it
xdotool mouseup 1
wait_window_change "$topo" map_before.png map_zoomed.png ||
  fail "the press on the map's zoom button, made while the Camera panel's call was busy, did not reach the map"
wait_idle "after the press on the map"
screenshot map_zoomed_after_wide_angle
field_text "$cam" 222 330 6
[ "$seen" != "$focal" ] || fail "the tap on Wide angle left the focal length at $focal"

# ---- A right tap during a drag of a slider, over a toggle. ----
open_light_panel
point_at "$light" "$thumb" 422
xdotool mousedown 1
xdotool mousemove --window "$light" $((thumb + 30)) 422
sleep 0.3
xdotool mousemove --window "$light" 246 272  # onto the Exaggeration toggle, the left button held
sleep 0.3
xdotool click 3
sleep 1
xdotool mouseup 1
wait_settled "$light" light_after.png "the Light panel was never drawn after the drag"
screenshot light_after_drag
[ "$(read_field light_after.png 222 388 6)" != "$brightness" ] || fail "the drag did not move the brightness"
convert light_after.png -crop "$exaggeration" +repage exaggeration_after.png
[ "$(pixels_differ exaggeration_before.png exaggeration_after.png)" = 0 ] ||
  fail "the right tap during the drag clicked the Exaggeration toggle"
[ -z "$(find_windows '^Colors')" ] || fail "a window opened during the drag"
quit_through_menu
echo PASS
