# The question box: Enter chooses its first button and the second button gives the other answer. The value box:
# a number typed into its field reaches the engine, and a number the engine refuses is asked again.
source "$(dirname "$0")/gui_lib.sh"

# "Continue" (first button, Enter) lets the script go on to its Exit: the program ends with status 0.
start_program "$source_dir/tests/gui/pause_exit.scr"
box=$(wait_question) || fail "no question box for Pause"
screenshot question
answer_box "$box" Return
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "Continue and Exit ended with status $status"

# "Stop" (second button) ends the script before its Exit, which the engine reports: the program stays.
start_program "$source_dir/tests/gui/pause_exit.scr"
box=$(wait_question) || fail "no question box for Pause"
answer_box "$box" Tab Return
wait_question >/dev/null || fail "no message after Stop"
answer_questions
kill -0 "$app_pid" 2>/dev/null || fail "Stop did not stop the script before its Exit"
quit_through_menu

# A movie asks for its codec in the value box: 99 is refused with a message, 1 is taken; quitting while the
# frames are rendered ends the program with status 0 and leaves a movie that can be read.
start_program -ta -ovalue_movie "$source_dir/tests/gui/small_flight.scr"
box=$(wait_window '^Enter Value$') || fail "no value box for the codec"
screenshot value_box
answer_value "$box" 99
wait_hidden "$box" || fail "the value box did not take 99"
box=$(wait_question) || fail "no message for a codec number that does not exist"
answer_box "$box" Return
box=$(wait_window '^Enter Value$') || fail "the codec was not asked again"
answer_value "$box" 1
wait_hidden "$box" || fail "the value box did not take 1"
# Codec 1 loses detail, so the quality is asked too: Enter keeps the value shown.
box=$(wait_window '^Enter Value$') || fail "no value box for the quality"
answer_box "$box" Return
# Quit once frames are being written into the movie: its working file holds a frame (a Motion JPEG frame carries
# "JFIF"), not only the header the movie starts with. A movie that has no frame yet when the program quits leaves
# nothing behind.
movie_begun() {
  local f
  seen="no frame in the movie's file"
  for f in value_movie*; do
    [ -f "$f" ] && grep -qa JFIF "$f" && return 0
  done
  return 1
}
wait_for "no frames written into the movie" movie_begun
quit_through_menu
movie=$(ls value_movie*.avi value_movie* 2>/dev/null | head -1)
[ -n "$movie" ] || fail "no movie written"
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$movie" 2>/dev/null)
[ -n "$frames" ] && [ "$frames" -ge 1 ] || fail "the movie $movie cannot be read after quitting (frames: ${frames:-none})"
echo PASS
