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
wait_started
click_render_tool
wait_render_ended
# The render window lies over the tool window; it goes below the panels, still open.
xdotool windowmove --sync "$rw" 0 700
wait_idle "after the render window was moved"
window_visible "$rw" || fail "the render window closed"

click_tool 17
anim=$(wait_window '^Animation$') || fail "the Animation panel did not open"
wait_settled "$anim" animation_panel.png "the Animation panel was never drawn"
click_on "$anim" 150 216
choose_in_file_dialog '^Script Name:$' "$script" open
choose_in_file_dialog '^Base Picture Name:$' "$work/frames/RED.BMP" save
preview=$(wait_window '^Preview$')
# Waits for the run's next question box into $box, for as long as the series goes on (up to the wait limit for each
# frame: beside every other test a frame can take twenty seconds); meanwhile the render window must stay hidden.
next_question() {
  local end=$((SECONDS + wait_limit)) made="" now
  while ! box=$(wait_question 1); do
    now=$(ls frames 2>/dev/null | wc -l)
    [ "$now" = "$made" ] || { made=$now; end=$((SECONDS + wait_limit)); }
    [ $SECONDS -lt $end ] || fail "$1 ($made frames made, no new one for $wait_limit seconds)"
    window_visible "$rw" && { screenshot old_picture; fail "the render window shows its earlier picture during the series"; }
  done
}
# The number of frames written, into $seen; 0 when it is $1.
frames_written() {
  seen="$(ls frames/RED000[0-9][0-9].BMP 2>/dev/null | wc -l) frames"
  [ "$seen" = "$1 frames" ]
}
# 0 when the Preview panel shows a frame: the red sky.
preview_shows_frame() {
  shot "$preview" during.png || return 1
  seen="$(red_pixels during.png) red pixels"
  [ "$(red_pixels during.png)" -gt 10000 ]
}
# The script pauses after its 16th frame: the frames made so far are written, and the Preview panel shows the last.
next_question "the series did not reach its pause"
window_visible "$rw" && fail "the render window shows its earlier picture during the series"
wait_for "the Preview panel does not show the frame made last" preview_shows_frame
cp during.png "$shots/preview_frame.png"
wait_for "not 16 frames written at the pause" frames_written 16
answer_box "$box" Return  # "Continue"
next_question "the series did not end"
screenshot series_done
wait_for "not 30 frames written" frames_written 30
wait_file frames/RED00029.BMP identify frames/RED00029.BMP
[ "$(identify -format '%wx%h' frames/RED00029.BMP)" = 160x120 ] || fail "the last frame is not a 160 by 120 picture"
answer_box "$box" Return

# The Camera panel shows the last keyframe.
expect_camera_panel 2070 1620 445 0 29 -3 "after the series"

# The map's camera marker, a yellow square of 7 pixels, around 2070 / 30 + 30, 280 - 1620 / 30.
topo=$(wait_window '^Topo$')
marker_shown() {
  shot "$topo" map.png || return 1
  seen=$(convert map.png -format '%[pixel:p{96,223}] %[pixel:p{102,223}] %[pixel:p{96,229}] %[pixel:p{102,229}]' info:)
  [ "$seen" = "srgb(255,255,0) srgb(255,255,0) srgb(255,255,0) srgb(255,255,0)" ]
}
wait_for "the map does not mark the camera at the last keyframe (its corners)" marker_shown

# The preview draws the landscape again: its sky (the band's top) in the preview's own colour, no frame left.
preview_is_preview() {
  shot "$preview" preview_after.png || return 1
  seen="sky $(convert preview_after.png -format '%[pixel:p{170,30}]' info:), $(red_pixels preview_after.png) red pixels"
  [ "$seen" = "sky srgb(0,128,128), 0 red pixels" ]
}
wait_for "the preview does not show the landscape after the series" preview_is_preview
quit_through_menu
echo PASS
