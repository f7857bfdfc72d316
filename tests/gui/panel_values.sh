# A panel shown or raised again shows the values the engine has now: the Camera panel's camera-target distance
# follows a sample spacing typed into the Manipulation panel (as F10 shows it), whether the Camera panel comes back
# through its tool or by a click into its window.
source "$(dirname "$0")/gui_lib.sh"

# The Camera panel's "Camera-target distance" field as shown into $distance, once the panel is in front and drawn
# ($1 says how it came).
read_distance() {
  local cam
  cam=$(wait_window '^Camera$') || fail "no Camera panel ($1)"
  wait_settled "$cam" camera.png "the Camera panel was never drawn ($1)"
  distance=$(python3 "$source_dir/tests/gui/read_field.py" camera.png 222 188 6)
}

start_program
wait_started
read_distance "at start"
start_distance=$distance
[ -n "$start_distance" ] && [ "$start_distance" -gt 0 ] 2>/dev/null || fail "the distance reads \"$start_distance\" at start"

# Each row: the sample spacing typed and how the Camera panel comes back. What it shows then is what F10 (the
# engine drawing the panel anew) shows, and it differs from what it showed before the spacing changed.
before="$start_distance"
while read -r spacing how; do
  click_tool 11
  manip=$(wait_window '^Manipulation$') || fail "no Manipulation panel"
  type_into_field "$manip" 240 99 "$spacing"
  wait_idle "after sample spacing $spacing was typed"
  if [ "$how" = tool ]; then
    click_tool 4
  else
    cam=$(wait_window '^Camera$') || fail "the Camera panel is gone"
    # The Manipulation panel lies over the Camera panel but for the Camera panel's top strip: a click there, left
    # of its title, reaches the Camera panel and nothing else.
    geometry "$(wait_window '^Manipulation$')"
    manip_top=$Y
    geometry "$cam"
    [ "$manip_top" -gt $((Y + 10)) ] || fail "no part of the Camera panel shows beside the Manipulation panel"
    click_on "$cam" 12 $(((manip_top - Y) / 2))
  fi
  read_distance "after sample spacing $spacing"
  shown=$distance
  screenshot "camera_after_$spacing"
  keys_to "$(wait_window '^Camera$')" F10
  read_distance "after F10"
  current=$distance
  [ "$shown" = "$current" ] ||
    fail "after sample spacing $spacing the Camera panel brought back by $how shows distance $shown, F10 shows $current"
  [ "$shown" != "$before" ] || fail "sample spacing $spacing did not change the camera-target distance ($shown)"
  before="$shown"
done <<'EOF2'
60 tool
30 click
EOF2
quit_through_menu
echo PASS
