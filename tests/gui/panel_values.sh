# A panel shown or raised again shows the values the engine has now: the Camera panel's camera-target distance
# follows a sample spacing typed into the Manipulation panel (as F10 shows it), whether the Camera panel comes back
# through its tool or by a click into its window.
source "$(dirname "$0")/gui_lib.sh"

# The Camera panel's "Camera-target distance" field as shown, once the panel is in front ($1 says how it came).
distance_shown() {
  local cam
  cam=$(wait_window '^Camera$' 10) || fail "no Camera panel ($1)"
  sleep 1
  import -window "$cam" camera.png
  python3 "$source_dir/tests/gui/read_field.py" camera.png 222 188 6
}

start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 2
start_distance=$(distance_shown "at start")
[ -n "$start_distance" ] && [ "$start_distance" -gt 0 ] 2>/dev/null || fail "the distance reads \"$start_distance\" at start"

# Each row: the sample spacing typed and how the Camera panel comes back. What it shows then is what F10 (the
# engine drawing the panel anew) shows, and it differs from what it showed before the spacing changed.
before="$start_distance"
while read -r spacing how; do
  click_tool 11
  manip=$(wait_window '^Manipulation$' 20) || fail "no Manipulation panel"
  sleep 1
  type_into_field "$manip" 240 99 "$spacing"
  sleep 1
  if [ "$how" = tool ]; then
    click_tool 4
  else
    cam=$(wait_window '^Camera$' 10) || fail "the Camera panel is gone"
    click_in "$cam" 150 218  # an empty spot of the panel, between its fields
  fi
  shown=$(distance_shown "after sample spacing $spacing")
  screenshot "camera_after_$spacing"
  keys_to "$(wait_window '^Camera$' 10)" F10
  current=$(distance_shown "after F10")
  [ "$shown" = "$current" ] ||
    fail "after sample spacing $spacing the Camera panel brought back by $how shows distance $shown, F10 shows $current"
  [ "$shown" != "$before" ] || fail "sample spacing $spacing did not change the camera-target distance ($shown)"
  before="$shown"
done <<'EOF'
60 tool
30 click
EOF
quit_through_menu
echo PASS
