# The desktop program interrupted by a signal (SIGINT as Ctrl-C in its terminal sends it, or SIGTERM): while it makes
# an animation it stops as at a user's stop, keeps the frames in the working file under that file's own name (the
# file of the animation's name as it was), says where they are on its standard error stream, closes and ends by the
# signal (status 130 or 143); at rest it closes at once; with a file dialog open it ends at once, as it always did.
source "$(dirname "$0")/gui_lib.sh"
flight() {
  printf 'Dalve Script File\n  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,\n'
  printf 'ImageSize 96 72\nGenerateFractal 7\n'
  for k in $(seq 0 $(($1 - 1))); do printf '3000, 600, 900, 0, %d, -10\n' $((k % 360)); done
}
flight 3 >three.scr
flight 3000 >slow.scr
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

# At rest: SIGTERM closes the program at once.
start_job
wait_started
kill -TERM "$app_pid"
wait_exit
status=$?
[ "$status" -eq 143 ] || fail "exit status $status after SIGTERM at rest, not 143"
[ -z "$(find_windows '^(Dalvenor|Select|Topo|Preview|Camera)$')" ] || fail "windows left after SIGTERM"

# A file dialog waits for the user: SIGINT ends the program at once.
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
