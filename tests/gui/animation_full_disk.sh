# The Animation panel's Create AVI and Create FLC when the disk fills part way (the program's file size is limited
# from outside, as a full disk would stop it): the animation of that name is left as it was, whether it was to be
# replaced ("Delete") or continued ("Continue"); the program says that the file could not be written and where the
# frames made so far are, then that the script failed; the working file holds those frames.
source "$(dirname "$0")/gui_lib.sh"
command -v prlimit >/dev/null || { echo "SKIP: prlimit missing"; exit 77; }
flight() {
  printf 'Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)\n'
  printf 'ImageSize 64 48\nGenerateFractal 7\n'
  for k in $(seq 0 $(($1 - 1))); do printf '3000, 600, 900, 0, %d, -10\n' $((k * 9)); done
}
flight 12 >long.scr
flight 3 >short.scr
# A write past the limit fails (instead of ending the program), as on a full disk.
trap '' XFSZ

# The report boxes of a run, at least $2 of them, each answered with its first button once it is drawn, their pictures
# kept as $1_1.png, $1_2.png ...; their number goes to $boxes. The first may come at the end of the whole run (within
# 600 seconds), each further one of those $2 within the wait limit of the last; any more are those shown before the
# program comes to rest after the last.
reports() {
  local box wait=600
  boxes=0
  while :; do
    if [ "$boxes" -lt "$2" ]; then
      box=$(wait_question "$wait") || break
      wait=$wait_limit
    else
      poll "$wait_limit" asked_or_resting || fail "the program did not come to rest after report box $boxes of $1"
      question_shown || break
    fi
    boxes=$((boxes + 1))
    wait_settled "$box" "$1_$boxes.png" "report box $boxes of $1 was never drawn"
    cp "$1_$boxes.png" "$shots/box_$1_$boxes.png"
    keys_to "$box" Return
    wait_hidden "$box" || fail "report box $boxes of $1 did not close"
  done
}
# 0 when a question box is shown (its id in $box) or the program rests without one.
asked_or_resting() {
  question_shown || program_idle
}

# Create AVI ($1 = 104) or Create FLC ($1 = 132) with the script $2 into the name $3; $4 answers the question whether
# to continue an animation that is there (Return: "Continue", Tab Return: "Delete", none: no question).
create() {
  click_on "$anim" 150 "$1"
  choose_in_file_dialog '^Script Name:$' "$work/$2" open
  choose_in_file_dialog '^Base Picture Name:$' "$work/$3" save
  if [ -n "$4" ]; then
    q=$(wait_question) || fail "no question whether to continue $3"
    # shellcheck disable=SC2086
    answer_box "$q" $4
  fi
  if [ "$1" = 104 ]; then
    codec=$(wait_window '^Enter Value$') || fail "no codec box for $3"
    answer_box "$codec" Return
    box=$(wait_window '^Enter Value$') || fail "no quality box for $3"
    answer_box "$box" Return
  fi
}

frames_in() {
  ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$1" 2>/dev/null
}

start_program
wait_started
click_tool 17
anim=$(wait_window '^Animation$') || fail "the Animation panel did not open"
wait_settled "$anim" animation_panel.png "the Animation panel was never drawn"

for kind in AVI FLC; do
  if [ $kind = AVI ]; then y=104; again="Tab Return"; else y=132; again=Return; fi
  # The whole run, for its size; then an animation of three frames in its place ("Delete").
  create $y long.scr fly.$kind ""
  reports made_$kind 1
  wait_file fly.$kind
  whole=$(stat -c %s fly.$kind)
  create $y short.scr fly.$kind "Tab Return"
  reports short_$kind 1
  wait_file fly.$kind
  [ "$(frames_in fly.$kind)" = 3 ] || fail "the short $kind holds $(frames_in fly.$kind) frames, not 3"
  old=$(md5sum <fly.$kind)
  # A movie is made anew ("Delete") from nothing, an FLC continued from its three frames: the disk fills half way.
  if [ $kind = AVI ]; then from=0; else from=$(stat -c %s fly.$kind); fi
  prlimit --pid "$app_pid" --fsize=$((from + (whole - from) / 2)): || fail "the file size limit was not set"
  create $y long.scr fly.$kind "$again"
  reports full_$kind 2
  prlimit --pid "$app_pid" --fsize=unlimited:
  [ "$boxes" = 2 ] || fail "$boxes report boxes after the $kind failed, not 2 (the file error, then the script's)"
  [ "$(pixels_differ full_${kind}_1.png full_${kind}_2.png)" != 0 ] || fail "the $kind failure is not reported"
  [ "$(md5sum <fly.$kind)" = "$old" ] || fail "the $kind of that name was changed by the failed run"
  [ -f fly.$kind.partial ] || fail "no working file with the frames of the failed $kind"
  wait_file fly.$kind.partial
  kept=$(frames_in fly.$kind.partial)
  [ "${kept:-0}" -ge 1 ] && [ "${kept:-0}" -lt 12 ] || fail "the working file of the $kind holds ${kept:-no} frames"
  echo "$kind: the old animation kept, $kept frames in its working file"
done
quit_through_menu
echo PASS
