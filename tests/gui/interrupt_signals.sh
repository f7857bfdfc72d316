# The desktop program interrupted by a signal (SIGINT as Ctrl-C in its terminal sends it, SIGTERM, or SIGHUP as a
# closing terminal sends it): while it makes an animation it stops as at a user's stop, keeps the frames in the working
# file under that file's own name (the file of the animation's name as it was), says where they are on its standard
# error stream with the whole path, also when a script's Pause box waited, closes and ends by the signal (status 130,
# 143 or 129); at rest it closes at once; a file dialog or the movie's codec question that waits is closed, and the
# program closes and ends too, saying nothing of a movie it never began.
source "$(dirname "$0")/gui_lib.sh"
flight() {
  printf 'Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n'
  printf 'ImageSize 96 72\nGenerateFractal 7\n'
  for k in $(seq 0 $(($1 - 1))); do printf '3000, 600, 900, 0, %d, -10\n' $((k % 360)); done
}
flight 3 >three.scr
flight 3000 >slow.scr
{ flight 3; echo Pause; flight 3 | tail -n 3; } >pause.scr
frame=$((96 * 72))
# Starts the program as a shell's job with job control starts it: a script's background command would otherwise
# ignore SIGINT from its start (and the program keeps a signal ignored that way ignored).
start_job() {
  set -m
  start_program "$@"
  set +m
}

# An animation of three frames is there; a run of 3000 frames into it is interrupted once it has added frames.
"$program" -b -tv -oanim three.scr 2>three.err || fail "the three-frame animation was not made: $(tail -3 three.err)"
old_size=$(stat -c %s anim.DAN)
old=$(md5sum <anim.DAN)
header=$((old_size - 3 * frame))
grown() {
  seen="no working file"
  [ -f anim.DAN.partial ] || return 1
  seen="a working file of $(stat -c %s anim.DAN.partial) bytes"
  [ "$(stat -c %s anim.DAN.partial)" -ge $((old_size + frame)) ]
}
start_job -tv -oanim slow.scr
wait_for "the run added no frame to the working file" grown
screenshot animation_running
kill -INT "$app_pid"
wait_exit
status=$?
[ "$status" -eq 130 ] || fail "exit status $status after SIGINT, not 130 (stderr: $(tail -3 program.err))"
message="Interrupted by SIGINT: \"$work/anim.DAN\" is left as it was. The frames made so far are in \"$work/anim.DAN.partial\". [OK]"
grep -qF "$message" program.err || fail "no message naming the working file: $(tail -3 program.err)"
[ "$(md5sum <anim.DAN)" = "$old" ] || fail "the animation of that name was changed by the interrupted run"
kept=$(stat -c %s anim.DAN.partial)
[ $(((kept - header) % frame)) -eq 0 ] || fail "the working file of $kept bytes holds a part of a frame"
[ "$kept" -gt "$old_size" ] || fail "the working file holds no frame of the interrupted run"
[ "$kept" -lt $((header + 3003 * frame)) ] || fail "the run was not stopped"
echo "SIGINT during the animation: status 130, $(((kept - header) / frame)) whole frames kept in the working file"

# The Animation panel's Create AVI with the script $1 and the movie $2 chosen in the working folder (which the engine
# then names relative to it), up to the codec question, whose box is then in $box.
ask_codec() {
  start_job
  wait_started
  click_tool 17
  anim=$(wait_window '^Animation$') || fail "the Animation panel did not open"
  wait_settled "$anim" animation_panel.png "the Animation panel was never drawn"
  click_on "$anim" 150 104
  choose_in_file_dialog '^Script Name:$' "$work/$1" open
  choose_in_file_dialog '^Base Picture Name:$' "$work/$2" save
  box=$(wait_window '^Enter Value$') || fail "no codec box for $2"
}
# The same, the codec and its quality taken as offered.
create_avi() {
  ask_codec "$@"
  answer_box "$box" Return
  box=$(wait_window '^Enter Value$') || fail "no quality box for $2"
  answer_box "$box" Return
}
# The movie $1 holds whole frames that play, $2 of them when given; their count into $frames.
movie_plays() {
  frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$1" 2>&1)
  case "$frames" in '' | *[!0-9]*) fail "$1 does not play whole: $frames" ;; esac
  [ -z "${2:-}" ] || [ "$frames" -eq "$2" ] || fail "$1 holds $frames frames, not $2"
}

# SIGTERM while the movie's frames are made: the message names the working file by its whole path.
create_avi slow.scr sig1.AVI
movie_grown() {
  seen="no working file"
  [ -f sig1.AVI.partial ] || return 1
  seen="a working file of $(stat -c %s sig1.AVI.partial) bytes"
  [ "$(stat -c %s sig1.AVI.partial)" -ge 20000 ]
}
wait_for "the movie's working file did not grow" movie_grown
kill -TERM "$app_pid"
wait_exit
status=$?
[ "$status" -eq 143 ] || fail "exit status $status after SIGTERM during a movie, not 143: $(tail -3 program.err)"
message="Interrupted by SIGTERM: the frames made so far are in \"$work/sig1.AVI.partial\". [OK]"
grep -qF "$message" program.err || fail "no message naming the movie's working file whole: $(tail -3 program.err)"
[ ! -e sig1.AVI ] || fail "the interrupted movie took its name"
movie_plays sig1.AVI.partial
echo "SIGTERM during a movie: status 143, $frames frames kept in $work/sig1.AVI.partial"

# SIGTERM while the script's Pause box waits: the box closes, the movie of the frames before the pause is finished
# in its working file, and the message says where it is.
create_avi pause.scr sig2.AVI
paused() { [ -f sig2.AVI.partial ] && question_shown; }
wait_for "no Pause box" paused
wait_settled "$box" pause_box.png "the Pause box was never drawn"
screenshot pause_box
kill -TERM "$app_pid"
wait_exit
status=$?
[ "$status" -eq 143 ] || fail "exit status $status after SIGTERM at the Pause box, not 143: $(tail -3 program.err)"
message="Interrupted by SIGTERM: the frames made so far are in \"$work/sig2.AVI.partial\". [OK]"
grep -qF "$message" program.err || fail "no message naming the working file after the Pause box: $(tail -3 program.err)"
[ -z "$(find_windows '^(Dalvenor|Select|Topo|Preview|Camera|Animation)$')" ] || fail "windows left after SIGTERM"
movie_plays sig2.AVI.partial 3
echo "SIGTERM at the Pause box: status 143, the 3 frames made before it kept in $work/sig2.AVI.partial"

# Each signal while the movie's codec question waits, asked by the Animation panel's Create AVI or for the movie the
# command line names: the question closes, the program ends by the signal, and says nothing of a movie it never began.
for how in "INT panel" "HUP command" "TERM command" "INT command"; do
  signal=${how% *}
  if [ "${how#* }" = panel ]; then
    ask_codec three.scr codec.AVI
  else
    start_job -ta -o"$work/codec" three.scr
    box=$(wait_window '^Enter Value$') || fail "no codec box for the movie the command line names"
  fi
  wait_settled "$box" codec_box.png "the codec box was never drawn"
  wait_idle "with the codec box shown"
  kill -"$signal" "$app_pid"
  wait_exit
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || fail "exit status $status after SIG$signal at the codec box ($how), not $expected"
  ! grep -q -e "Cannot open movie file" -e "(error " program.err ||
    fail "SIG$signal at the codec box ($how) said: $(grep -e "movie" -e "(error " program.err)"
  [ -z "$(ls -A | grep '^codec\.')" ] || fail "SIG$signal at the codec box ($how) left $(ls -A | grep '^codec\.')"
  [ -z "$(find_windows '^(Dalvenor|Select|Topo|Preview|Camera|Animation|Enter Value)$')" ] ||
    fail "windows left after SIG$signal at the codec box ($how)"
done
echo "a signal at the codec box: the program ends by it, and says nothing of a movie"

# At rest: SIGTERM, or SIGHUP (a closing terminal), closes the program at once.
for signal in TERM HUP; do
  start_job
  wait_started
  kill -"$signal" "$app_pid"
  wait_exit
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || fail "exit status $status after SIG$signal at rest, not $expected"
  [ -z "$(find_windows '^(Dalvenor|Select|Topo|Preview|Camera)$')" ] || fail "windows left after SIG$signal"
done

# A file dialog waits for the user: SIGINT closes it, and the program.
start_job
wait_started
click_file_menu_item 12  # Open Landscape
wait_window '^Load Dalvenor Landscape$' >/dev/null || fail "the open dialog did not appear"
wait_idle "with the open dialog shown"
screenshot dialog_open
kill -INT "$app_pid"
wait_exit
status=$?
[ "$status" -eq 130 ] || fail "exit status $status after SIGINT with a dialog open, not 130"
[ -z "$(find_windows '^(Dalvenor|Load Dalvenor Landscape)$')" ] || fail "windows left after SIGINT"
echo PASS
