# A command started from a tool and a key accepted in a field are handled with the modifier keys held as they were
# made, however much later the program gets to them. Made while the program is held stopped: a Shift-click on the
# Select window's Display tool, Shift let go before the program goes on, shows the last picture in the Preview and
# opens no render window; a plain click, Shift pressed before the program goes on, opens the render window. In the
# Image panel's Pixel dithering field, a value typed and accepted with Ctrl+Return, Ctrl let go before the program
# goes on, asks "Choose dither type:"; one accepted with a plain Return, Ctrl pressed before the program goes on,
# asks nothing.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
preview=$(wait_window '^Preview$') || fail "no Preview window"
sel=$(wait_window '^Select$') || fail "no Select window"

# Clicks the Display tool with the program stopped meanwhile: the keys given before and after the click ($1, $2) are
# made while it is stopped too.
display_while_stopped() {
  wait_idle "before the Display tool was clicked"
  geometry "$sel"
  xdotool mousemove --window "$sel" $((WIDTH / 2)) "$(tool_y 19)"
  wait_idle "after the pointer came to the Display tool"
  kill -STOP "$app_pid"
  xdotool $1 click 1 $2
  kill -CONT "$app_pid"
}
# 0 when the render window is shown, or when the Preview shows a picture other than the landscape's view with the
# program at rest: the end of either kind of Display.
displayed() {
  render_shown && return 0
  shows_change "$preview" preview_landscape.png preview_now.png 500 && program_idle
}

# ---- Display: Shift held at the click, let go before the program goes on. ----
wait_settled "$preview" preview_landscape.png "the Preview was never drawn"
display_while_stopped "keydown shift" "keyup shift"
wait_for "neither the Preview nor a render window showed the picture after the Shift-click on Display" displayed
render_shown && fail "the Shift-click on Display made while the program was stopped opened the render window"
screenshot shift_display

# ---- Display: a plain click, Shift pressed before the program goes on. ----
display_while_stopped "" "keydown shift"
wait_for "neither the Preview nor a render window showed the picture after the plain click on Display" render_shown
xdotool keyup shift
screenshot plain_display
wait_idle "after the render window opened"
keys_to "$rw" Return  # hides the render window
wait_hidden "$rw" || fail "the render window did not close"

# ---- The Pixel dithering field: a value accepted with Ctrl+Return, or with Return and Ctrl pressed after it. ----
click_tool 14
image=$(wait_window '^Image$') || fail "no Image panel"
wait_settled "$image" image_panel.png "the Image panel was never drawn"
# Types the value $1 into the field and accepts it with the keys $2 (xdotool's commands), all while the program is
# stopped, with the keys $3 made after them.
accept_while_stopped() {
  point_at "$image" 250 216
  kill -STOP "$app_pid"
  xdotool click 1 key space type "$1"
  # shellcheck disable=SC2086
  xdotool $2 $3
  kill -CONT "$app_pid"
}
# 0 when a question box is shown, or the field reads $1 with the program at rest and no question shown.
asked_or_taken() {
  question_shown && return 0
  field_reads "$image" 222 208 6 "$1" && nothing_asked
}

accept_while_stopped 7 "keydown ctrl key Return keyup ctrl" ""
wait_for "neither a question nor the value 7 taken after Ctrl+Return" asked_or_taken 7
question_shown || fail "Ctrl+Return typed while the program was stopped took the value without asking \"Choose dither type:\""
b="$box"
wait_for "the question after Ctrl+Return does not ask \"Choose dither type:\"" box_says "$b" "Choose dither type:"
screenshot dither_question
answer_box "$b" Return
wait_field "the field does not read 7 after the question was answered" "$image" 222 208 6 7

accept_while_stopped 5 "key Return" "keydown ctrl"
wait_for "neither a question nor the value 5 taken after Return" asked_or_taken 5
xdotool keyup ctrl
! question_shown || fail "the plain Return typed while the program was stopped asked \"Choose dither type:\" for the Ctrl pressed after it"
screenshot plain_return
quit_through_menu
echo PASS
