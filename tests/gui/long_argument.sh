# An argument longer than the program takes (a frames' name of 4103 bytes given with -o before a script) is named in a
# message box at start, and nothing of the command line is used: the script does not run, the picture it would have
# replaced stays as it was, nothing is made, and the start-up script of the configuration folder does not run either.
# The program goes on as started without arguments and quits with status 0.
source "$(dirname "$0")/gui_lib.sh"
cat >mv.scr <<'SCRIPT'
Dalve Script File
  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,
ImageSize 64 48
Render
Render
Render
SCRIPT
printf 'an older picture' >00000.TGA
mkdir -p "$XDG_CONFIG_HOME/dalvenor"
printf 'Dalve Script File\n\nSpawn touch %s\n' "$work/from_startup_script" >"$XDG_CONFIG_HOME/dalvenor/STARTUP.SCR"
# What the start folder holds: every file and folder, and the bytes of each file; the program's output and the
# pictures this test takes aside.
start_folder_contents() {
  local skip=(! -name program.out ! -name program.err ! -name '*.png')
  find . -mindepth 1 "${skip[@]}" -printf '%y %p\n' | sort
  find . -type f "${skip[@]}" -exec md5sum {} + | sort
}
before=$(start_folder_contents)
# 0 when the start folder holds what it held before the program started.
as_before() {
  local now
  now=$(start_folder_contents)
  seen=$(diff <(echo "$before") <(echo "$now"))
  [ "$now" = "$before" ]
}
start_program -tt "-o$(printf 'd/%.0s' $(seq 2050))m" mv.scr

box=$(wait_question) || fail "no message about the argument too long"
wait_idle "with the message shown"
screenshot long_argument_box
box_says "$box" "Argument too long: it has 4103 bytes, and at most 4096 are taken." ||
  fail "the message does not say the argument is too long: $seen"
box_says "$box" "the command line was used:" || fail "the message does not say the command line was not used: $seen"
box_says "$box" '"-od/d/d/d/d/d/' || fail "the message does not name the argument: $seen"
answer_box "$box" Return
wait_started
question_shown && fail "another message came after the argument too long"
as_before || fail "the start folder changed: $seen"
quit_through_menu
as_before || fail "the start folder changed by the end: $seen"
echo PASS
