# The Animation panel's Create AVI and Create FLC, given as the base name a named pipe that no program reads, refuse
# it at once: the desktop program never waits for a pipe's reader, as nothing in its windows could end that wait.
# After the two file dialogs the first window that comes is the refusal, before any question (no codec, no quality)
# and before any frame: a box that says "Error writing file:" with the pipe's path and "It is a named pipe, not a
# file."; nothing is rendered (the Preview, which shows a run's frames, stays as it was), no further box follows (no
# "Error running script!"), nothing is made beside the pipe and the pipe stays a pipe. The program stays usable: a
# panel opens after the refusals, and Exit ends it. The same pipes named on the command line are refused alike, and
# the script is not run.
source "$(dirname "$0")/gui_lib.sh"
write_two_frame_flight
# The pipes lie in a folder of a short name, so that the box shows the whole path on one line, where the test reads it.
# The name holds digits only: they are drawn the same whatever their neighbours, where letter pairs may be kerned
# differently by the dialogs' text and by the picture of the text the box is searched for.
pipes=""
for n in $(seq $$ $(($$ + 100))); do
  mkdir "/tmp/dvpipe$n" 2>/dev/null && { pipes="/tmp/dvpipe$n"; break; }
done
[ -n "$pipes" ] || fail "no folder for the pipes"
trap 'rm -rf "$pipes"' EXIT
mkfifo "$pipes/pipe.AVI" "$pipes/pipe.FLC"

# Nothing beside the pipes, nor in the program's folder beyond the script and the test's own files; the pipes still
# pipes.
expect_nothing_made() {
  local left
  left=$(ls -A | grep -v -E '^(short\.scr|program\.(out|err)|.*\.png)$')
  [ -z "$left" ] || fail "$1 left $left"
  left=$(ls -A "$pipes" | grep -v -E '^pipe\.(AVI|FLC)$')
  [ -z "$left" ] || fail "$1 left $left beside the pipes"
  [ -p "$pipes/pipe.AVI" ] && [ -p "$pipes/pipe.FLC" ] || fail "$1: a pipe is no longer a named pipe"
}

start_program
wait_started
click_tool 17
anim=$(wait_window '^Animation$') || fail "the Animation panel did not open"
wait_settled "$anim" animation_panel.png "the Animation panel was never drawn"
preview=$(wait_window '^Preview$') || fail "no Preview window"
wait_settled "$preview" preview_before.png "the Preview was never drawn"

# The first window after the dialogs: the codec's value box or a question box.
codec_or_box() {
  [ -n "$(find_windows '^Enter Value$')" ] && return 0
  question_shown
}
for kind in AVI FLC; do
  if [ $kind = AVI ]; then y=104; else y=132; fi
  click_on "$anim" 150 $y  # Create AVI, Create FLC
  choose_in_file_dialog '^Script Name:$' "$work/short.scr" open
  choose_in_file_dialog '^Base Picture Name:$' "$pipes/pipe.$kind" save
  wait_for "no box after Create $kind on the pipe" codec_or_box
  [ -z "$(find_windows '^Enter Value$')" ] || fail "the codec was asked for before the refusal of pipe.$kind"
  wait_settled "$box" "panel_$kind.png" "the box after Create $kind was never drawn"
  [ "$shots" = "$work" ] || cp "panel_$kind.png" "$shots/"
  box_says "$box" "Error writing file:" || fail "the box after Create $kind does not begin \"Error writing file:\": $seen"
  box_says "$box" "\"$pipes/pipe.$kind\"" || fail "the box after Create $kind does not name $pipes/pipe.$kind: $seen"
  box_says "$box" "It is a named pipe, not a file." || fail "the box after Create $kind does not say why: $seen"
  answer_box "$box" Return
  # Nothing more: no codec box, no other box, no frame.
  wait_for "something was asked after the refusal of pipe.$kind" nothing_asked
  [ -z "$(find_windows '^Enter Value$')" ] || fail "the codec was asked for after the refusal of pipe.$kind"
  shot "$preview" "preview_after_$kind.png" || fail "no picture of the Preview after Create $kind"
  differ=$(pixels_differ preview_before.png "preview_after_$kind.png")
  [ "$differ" = 0 ] || fail "a frame was rendered for pipe.$kind: the Preview changed ($differ pixels)"
  expect_nothing_made "Create $kind"
  echo "$kind: refused before anything was asked or rendered"
done

# Still usable: a panel opens, and Exit ends the program.
click_tool 4
wait_window '^Camera$' >/dev/null || fail "the Camera panel did not open after the refusals"
wait_idle "after the Camera panel was opened"
quit_through_menu
expect_nothing_made "the program"

# The same pipes named on the program's command line: the refusal is the one box, and the script is not run (no
# frame is rendered only to fail, so no "Error running script!" follows).
for kind in AVI FLC; do
  if [ $kind = AVI ]; then option=-ta; else option=-tf; fi
  start_program $option -o"$pipes/pipe" short.scr
  wait_window '^Topo$' >/dev/null || fail "no map window for $option on the pipe"
  box=$(wait_question) || fail "no box for the command line's pipe.$kind"
  wait_settled "$box" "command_line_$kind.png" "the box of the command line's pipe.$kind was never drawn"
  [ "$shots" = "$work" ] || cp "command_line_$kind.png" "$shots/"
  box_says "$box" "\"$pipes/pipe.$kind\"" || fail "the command line's box does not name $pipes/pipe.$kind: $seen"
  box_says "$box" "It is a named pipe, not a file." || fail "the command line's box for pipe.$kind says no reason: $seen"
  answer_box "$box" Return
  wait_started
  wait_for "something was asked after the command line's refusal of pipe.$kind" nothing_asked
  quit_through_menu
  expect_nothing_made "the command line's $option"
  echo "$kind on the command line: refused, and the script not run"
done
echo PASS
