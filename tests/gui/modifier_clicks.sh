# A click is taken with the modifier keys held as it was made, however much later the program gets to it: a
# Shift-click on the Image panel's Antialiasing toggle (which asks "Antialias type:" as it turns the toggle on) asks
# the question with the program idle, with the program held stopped while Shift goes down, the button clicks and
# Shift comes up again, and with Shift let go and the right button tapped while the left is held; a plain click made
# while the program is stopped, with Shift pressed before it goes on, turns Antialiasing on without the question.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
click_tool 14
image=$(wait_window '^Image$') || fail "no Image panel"
toggle_x=246
toggle_y=132
# 0 when the Antialiasing toggle reads $1.
antialiasing_reads() {
  field_reads "$image" 222 124 6 "$1" on-ground
}
wait_field "Antialiasing does not read On at start" "$image" 222 124 6 On on-ground

# Turns Antialiasing off with a plain click, which asks nothing.
turn_off() {
  click_taken "$image" "$toggle_x" "$toggle_y" "" "a click on Antialiasing changed nothing"
  wait_field "Antialiasing does not read Off after a click" "$image" 222 124 6 Off on-ground
  wait_for "a question came, or the program did not come to rest, after Antialiasing was turned off" nothing_asked
}
# 0 when the question box is shown, or when Antialiasing reads On with the program at rest and no question shown.
asked_or_on() {
  question_shown && return 0
  antialiasing_reads On && nothing_asked
}
# Waits for the question "Antialias type:" after the Shift-click made $1 and answers it Linear.
expect_question() {
  wait_for "neither a question nor Antialiasing on after the Shift-click $1" asked_or_on
  question_shown || fail "the Shift-click $1 turned Antialiasing on without asking \"Antialias type:\""
  local b="$box"
  wait_for "the question after the Shift-click $1 does not ask \"Antialias type:\"" box_says "$b" "Antialias type:"
  screenshot "antialias_question_$2"
  answer_box "$b" Return
  wait_field "Antialiasing does not read On after the question $1 was answered" "$image" 222 124 6 On on-ground
}

# The program idle: Shift held around the click.
turn_off
point_at "$image" "$toggle_x" "$toggle_y"
xdotool keydown shift click 1 keyup shift
expect_question "with the program idle" idle

# The program stopped while Shift goes down, the button clicks and Shift comes up.
turn_off
point_at "$image" "$toggle_x" "$toggle_y"
kill -STOP "$app_pid"
xdotool keydown shift click 1 keyup shift
kill -CONT "$app_pid"
expect_question "made while the program was stopped" stopped

# Shift held at the press only, and the right button tapped while the left is held: the click keeps the Shift of its
# own press.
turn_off
point_at "$image" "$toggle_x" "$toggle_y"
xdotool keydown shift mousedown 1 keyup shift click 3 mouseup 1
expect_question "held while the right button tapped" right_tap

# A plain click made while the program is stopped, and Shift pressed before it goes on: no question.
turn_off
point_at "$image" "$toggle_x" "$toggle_y"
kill -STOP "$app_pid"
xdotool click 1 keydown shift
kill -CONT "$app_pid"
wait_for "neither a question nor Antialiasing on after the plain click" asked_or_on
xdotool keyup shift
! question_shown || fail "the plain click made while the program was stopped asked \"Antialias type:\" for the Shift pressed after it"
screenshot plain_click_no_question
quit_through_menu
echo PASS
