# Esc stops a running job from whichever window of the program has the keyboard: Erode (Manipulation panel), which
# runs until it is stopped, is started again and again, each time with the keyboard given to another window (the
# map, the main window, the render window left from a render), and Esc typed there while the pass counter on the
# map's status strip still counts ends it: "Accept erosion?" comes. The right button on the render window stops an
# erosion too, and the next erosion runs on until it is stopped in its turn.
source "$(dirname "$0")/gui_lib.sh"
start_program
wait_started
topo=$(wait_window '^Topo$') || fail "no map window"
main=$(wait_window '^Dalvenor$') || fail "no main window"
# A render, whose window stays after it; moved off the panels, as a person drags it aside.
click_render_tool
wait_render_window "for the render"
wait_render_ended
xdotool windowmove "$rw" 0 720
click_tool 11
man=$(wait_window '^Manipulation$') || fail "no Manipulation panel"
wait_settled "$man" manipulation.png "the Manipulation panel was never drawn"

# 0 when the map's status strip shows the erosion's pass counter, over $1 when given; the count into $passes.
erosion_passes_over() {
  field_text "$topo" 30 1 32 on-ground || return 1
  passes=$(sed -n 's/^Press Esc to finish (\([0-9]*\))$/\1/p' <<<"$seen")
  [ -n "$passes" ] && [ "$passes" -gt "${1:--1}" ]
}
# 0 when the program asks "Accept erosion?"; its box into $box.
erosion_question() {
  question_shown && box_says "$box" "Accept erosion?"
}

for place in "map $topo" "main window $main" "render window $rw"; do
  window=${place##* }
  name=${place% *}
  tap_on "$man" 150 184  # "Erode"
  wait_for "the erosion did not start (for Esc in the $name)" erosion_passes_over
  wait_for "the erosion's passes do not count on (for Esc in the $name)" erosion_passes_over "$passes"
  keys_to "$window" Escape
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] || fail "the $name did not get the keyboard"
  wait_for "Esc with the keyboard on the $name did not stop the erosion" erosion_question
  screenshot "stopped_from_${name// /_}"
  answer_box "$box" Tab Return  # "  No  "
done

# 0 when the program asks "Accept erosion?" or the erosion has counted past pass 3.
asked_or_counting() {
  erosion_question || erosion_passes_over 3
}
tap_on "$man" 150 184
wait_for "the erosion did not start (for the right button on the render window)" erosion_passes_over
click_in "$rw" 100 100 3
wait_for "the right button on the render window did not stop the erosion" erosion_question
answer_box "$box" Tab Return
tap_on "$man" 150 184
wait_for "the erosion after the one the render window stopped neither ran nor stopped" asked_or_counting
erosion_question && fail "the erosion after the one the render window's right button stopped was stopped at once"
keys_to "$man" Escape
wait_for "Esc did not stop the last erosion" erosion_question
answer_box "$box" Tab Return
quit_through_menu
echo PASS
