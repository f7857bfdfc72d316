# The busy pointer shows only while the engine works: once the program has done its work and waits for the user, at
# rest or in a box that asks, its windows show the arrow pointer (a busy pointer left on would also keep the display
# server animating it). After the start-up, after a render shown in the render window, and while a script's Pause
# box waits.
source "$(dirname "$0")/gui_lib.sh"

# Fails with the message $3 unless the pointer, resting at the middle of window $1 once the program is idle, is the
# arrow; $2 names the window for the message.
expect_arrow_over() {
  local shown
  geometry "$1"
  point_at "$1" $((WIDTH / 2)) $((HEIGHT / 2))
  shown=$(python3 "$source_dir/tests/gui/pointer_shape.py") || fail "the pointer's picture could not be taken"
  [ "$shown" = left_ptr ] || fail "$3: the pointer over the $2 is \"$shown\", not the arrow \"left_ptr\""
}

start_program "$source_dir/tests/gui/small_scene.scr"
wait_started
topo=$(wait_window '^Topo$') || fail "no Topo window"
select_id=$(wait_window '^Select$') || fail "no Select window"
expect_arrow_over "$topo" map "after the start-up"
expect_arrow_over "$select_id" "tool bar" "after the start-up"

click_render_tool
wait_render_window
wait_render_ended
expect_arrow_over "$rw" "render window" "after the render"
expect_arrow_over "$topo" map "after the render"
quit_through_menu

start_program "$source_dir/tests/gui/pause_exit.scr"
box=$(wait_question) || fail "no question box for Pause"
wait_settled "$box" pause_box.png "the Pause box was never drawn"
expect_arrow_over "$box" "Pause box" "while the Pause box waits"
answer_box "$box" Return
wait_exit
echo PASS
