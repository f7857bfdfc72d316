# A file dialog closed by a double-click whose second press is held while the pointer moves onto a panel's gadget and
# released there: the landscape chosen loads, and the held button clicks nothing of the panel beneath, neither the
# Camera panel's Auto exposure toggle nor its Wide angle button.
source "$(dirname "$0")/gui_lib.sh"
cp "$source_dir/examples/valley.d4s" first0.d4s
cp "$source_dir/examples/valley.d4s" second.d4s

start_program
wait_started
cam=$(wait_window '^Camera$') || fail "no Camera panel"
topo=$(wait_window '^Topo$') || fail "no map window"

# 0 when the map's status line, as the engine drew it at the top of the map panel, reads $1 (a name of an even
# number of characters, which the line centres on whole character cells).
status_reads() {
  field_reads "$topo" 30 1 32 "$1" on-ground
}
# The face of the Auto exposure toggle, and the Focal length field (which Wide angle sets).
exposure=48x16+222+404
wait_settled "$cam" camera_start.png "the Camera panel was never drawn"
convert camera_start.png -crop "$exposure" +repage exposure_before.png
focal=$(python3 "$source_dir/tests/gui/read_field.py" camera_start.png 222 330 6)
[ -n "$focal" ] || fail "the Focal length field reads nothing"

# Opens File > Open Landscape, selects the file of the list that the key $1 selects (Home: the first, End: the last),
# double-clicks its row with the second press held, moves the pointer onto the Camera panel at ($2, $3) and releases
# the button there half a second later.
open_with_held_double_click() {
  local key="$1" x="$2" y="$3" dlg row
  click_file_menu_item 12  # Open Landscape
  dlg=$(wait_window '^Load Dalvenor Landscape$') || fail "no Open Landscape dialog"
  wait_idle "while the Open Landscape dialog listed the folder"
  keys_to "$dlg" "$key"
  wait_idle "after a file of the list was selected"
  shot "$dlg" list.png || fail "no picture of the Open Landscape dialog"
  row=$(convert list.png -crop 1x10000+300+0 txt:- 2>/dev/null |
    awk -F'[,:]' '/#3584E4/ { s += $2; n++ } END { if (n) print int(s / n) }')
  [ -n "$row" ] || fail "the Open Landscape dialog shows no selected file"
  xdotool mousemove --window "$dlg" 300 "$row" click 1 sleep 0.12 mousedown 1
  # The pointer goes there as a hand moves it, in steps.
  xdotool sleep 0.1 mousemove --window "$cam" $((x - 40)) $((y - 40)) sleep 0.05 mousemove --window "$cam" $((x - 30)) $((y - 30)) \
    sleep 0.05 mousemove --window "$cam" $((x - 20)) $((y - 20)) sleep 0.05 mousemove --window "$cam" $((x - 10)) $((y - 10)) \
    sleep 0.05 mousemove --window "$cam" "$x" "$y" sleep 0.5 mouseup 1
}

# Released on Auto exposure.
open_with_held_double_click Home 246 412
poll "$wait_limit" status_reads first0.d4s || fail "the status line reads \"$seen\" after first0.d4s was double-clicked"
wait_gone '^Load Dalvenor Landscape$' || fail "the Open Landscape dialog stayed open"
wait_idle "after first0.d4s was opened"
wait_settled "$cam" camera_after_exposure.png "the Camera panel was never drawn again after the dialog closed"
screenshot released_on_auto_exposure
convert camera_after_exposure.png -crop "$exposure" +repage exposure_after.png
[ "$(pixels_differ exposure_before.png exposure_after.png)" = 0 ] ||
  fail "the button held from the dialog clicked the Auto exposure toggle"

# Released on Wide angle.
open_with_held_double_click End 86 364
poll "$wait_limit" status_reads second.d4s || fail "the status line reads \"$seen\" after second.d4s was double-clicked"
wait_gone '^Load Dalvenor Landscape$' || fail "the Open Landscape dialog stayed open"
wait_idle "after second.d4s was opened"
wait_settled "$cam" camera_after_wide.png "the Camera panel was never drawn again after the dialog closed"
screenshot released_on_wide_angle
now=$(python3 "$source_dir/tests/gui/read_field.py" camera_after_wide.png 222 330 6)
[ "$now" = "$focal" ] || fail "the button held from the dialog clicked Wide angle: the focal length went from $focal to $now"
quit_through_menu
echo PASS
