# Create AVI with the codec question answered "Cancel", or closed: no movie is made and the program says that the
# user stopped it ("User aborted script!", the same box as a script stopped at its Pause), not that the script
# completed. With a codec chosen the movie is made and reported as completed.
source "$(dirname "$0")/gui_lib.sh"
cat >two_frames.scr <<'SCRIPT'
Dalve Script File
  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)
ImageSize 64 48
  1200,   1200,   300,   0,    0,    0,
  1230,   1200,   305,   0,    1,    0,
SCRIPT

# The box that reports a stopped script, from a script stopped at its Pause ("Stop", the second button).
start_program "$source_dir/tests/gui/pause_exit.scr"
box=$(wait_question) || fail "no question box for Pause"
answer_box "$box" Tab Return
box=$(wait_question) || fail "no message after Stop"
wait_settled "$box" aborted.png "the message after Stop was never drawn"
answer_box "$box" Return
answer_questions  # the line the script stopped at
quit_through_menu

# Animation panel (opened once: its tool clicked again would close it), Create AVI: the script and the movie's
# name chosen in the file dialogs; the codec box comes.
anim=""
create_avi() {
  if [ -z "$anim" ]; then
    click_tool 17
    anim=$(wait_window '^Animation$') || fail "the Animation panel did not open"
  fi
  wait_settled "$anim" animation_panel.png "the Animation panel was never drawn"
  click_on "$anim" 150 104
  choose_in_file_dialog '^Script Name:$' "$work/two_frames.scr" open
  choose_in_file_dialog '^Base Picture Name:$' "$work/$1" save
  codec=$(wait_window '^Enter Value$') || fail "no codec box for $1"
  wait_idle "while the codec box for $1 opened"
}

# The report after the run: its box's picture into $1, once it is drawn.
report_into() {
  report=$(wait_question) || fail "no report after $2"
  wait_settled "$report" "$1" "the report after $2 was never drawn"
  screenshot "report_$2"
}

start_program
wait_started

create_avi cancelled.avi
screenshot codec_box
geometry "$codec"
click_in "$codec" $((WIDTH / 2)) $((HEIGHT - 20))  # "Cancel", the last button
report_into box_cancel.png cancel
[ "$(pixels_differ aborted.png box_cancel.png)" = 0 ] || fail "Cancel in the codec box is not reported as a stop"
answer_box "$report" Return
[ -z "$(ls cancelled* 2>/dev/null)" ] || fail "a movie was left after Cancel: $(ls cancelled*)"

# Closing the codec box is its Cancel.
create_avi closed.avi
ask_close "$codec"
report_into box_close.png close
[ "$(pixels_differ aborted.png box_close.png)" = 0 ] || fail "closing the codec box is not reported as a stop"
answer_box "$report" Return
[ -z "$(ls closed* 2>/dev/null)" ] || fail "a movie was left after closing the codec box: $(ls closed*)"

# Codec 1 and its quality taken as shown: the movie is made, and the report is another one.
create_avi made.avi
answer_box "$codec" Return
box=$(wait_window '^Enter Value$') || fail "no quality box"
answer_box "$box" Return
report_into box_movie.png movie
[ "$(pixels_differ aborted.png box_movie.png)" != 0 ] || fail "a movie made is reported as a stop"
answer_box "$report" Return
movie=$(ls made* 2>/dev/null | head -1)
[ -n "$movie" ] || fail "no movie made with a codec chosen"
wait_file "$movie"
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$movie" 2>/dev/null)
[ "$frames" = 2 ] || fail "the movie $movie holds ${frames:-no} frames, not 2"
quit_through_menu
echo PASS
