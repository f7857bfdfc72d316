# The views around an animation made from a script (Animation panel, "Create BMP series" with no path: the script
# and the series name are chosen in the file dialogs). A render window left open by an earlier render is not shown
# with its old picture while the series runs; the Preview panel shows the frames as they are made (the script
# renders them under a red sky, and pauses halfway so that the test looks while the series is under way however
# fast the frames come); every frame is written. Afterwards the Camera panel shows the script's last camera pose,
# the map marks the camera there, and the preview is the preview again, with its own sky colour.
source "$(dirname "$0")/gui_lib.sh"
script="$source_dir/tests/gui/red_sky_flight.scr"
mkdir -p frames

# Pixels of a picture that are the frames' red sky.
red_pixels() {
  convert "$1" -fx 'r > 0.8 && g < 0.2 && b < 0.2' -format '%[fx:round(mean*w*h)]' info:
}

start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
click_render_tool
for i in $(seq 1 600); do render_window >/dev/null && break; sleep 0.2; done
rw=$(render_window) || fail "the render window did not open"
sleep 3
# The render window lies over the tool window; it goes below the panels, still open.
xdotool windowmove "$rw" 0 700
sleep 1
window_visible "$rw" || fail "the render window closed"

click_tool 17
anim=$(wait_window '^Animation$' 20) || fail "the Animation panel did not open"
sleep 2
click_in "$anim" 150 216
choose_in_file_dialog '^Script Name:$' "$script" open
choose_in_file_dialog '^Base Picture Name:$' "$work/frames/RED.BMP" save
preview=$(wait_window '^Preview$')
# Waits for the run's next question box into $box; meanwhile the render window must stay hidden.
next_question() {
  local end=$((SECONDS + 600))  # beside every other test a frame can take twenty seconds
  while ! box=$(wait_question 1); do
    [ $SECONDS -lt $end ] || fail "$1"
    window_visible "$rw" && { screenshot old_picture; fail "the render window shows its earlier picture during the series"; }
  done
}
# The script pauses after its 16th frame: the frames made so far are written, and the Preview panel shows the last.
next_question "the series did not reach its pause"
window_visible "$rw" && fail "the render window shows its earlier picture during the series"
import -window "$preview" during.png
cp during.png "$shots/preview_frame.png"
[ "$(red_pixels during.png)" -gt 10000 ] || fail "the Preview panel does not show the frame made last"
frames=$(ls frames/RED000[0-9][0-9].BMP 2>/dev/null | wc -l)
[ "$frames" -eq 16 ] || fail "$frames frames written at the pause, not 16"
keys_to "$box" Return  # "Continue"
next_question "the series did not end"
screenshot series_done
frames=$(ls frames/RED000[0-9][0-9].BMP 2>/dev/null | wc -l)
[ "$frames" -eq 30 ] || fail "$frames frames written, not 30"
[ "$(identify -format '%wx%h' frames/RED00029.BMP)" = 160x120 ] || fail "the last frame is not a 160 by 120 picture"
keys_to "$box" Return
sleep 2

# The Camera panel shows the last keyframe.
expect_camera_panel 2070 1620 445 0 29 -3 "after the series"

# The map's camera marker, a yellow square of 7 pixels, around 2070 / 30 + 30, 280 - 1620 / 30.
topo=$(wait_window '^Topo$')
import -window "$topo" map.png
corners=$(convert map.png -format '%[pixel:p{96,223}] %[pixel:p{102,223}] %[pixel:p{96,229}] %[pixel:p{102,229}]' info:)
[ "$corners" = "srgb(255,255,0) srgb(255,255,0) srgb(255,255,0) srgb(255,255,0)" ] ||
  fail "the map does not mark the camera at the last keyframe (corners: $corners)"

# The preview draws the landscape again: its sky (the band's top) in the preview's own colour, no frame left.
import -window "$preview" preview_after.png
sky=$(convert preview_after.png -format '%[pixel:p{170,30}]' info:)
[ "$sky" = "srgb(0,128,128)" ] || fail "the preview's sky shows $sky after the series"
[ "$(red_pixels preview_after.png)" -eq 0 ] || fail "the preview still shows a frame after the series"
quit_through_menu
echo PASS
