# Help > Contents hands the help page (README.md beside the program) to the desktop's opener, xdg-open, without
# waiting for it. When the opener ends with a failure, even after a while (no viewer for the page, or the viewer
# failed), a message says so with the page's path; when it is not installed, a message says so at once. The
# opener is never left unreaped, and one that succeeds brings no message.
source "$(dirname "$0")/gui_lib.sh"
bin="$work/bin"
mkdir -p "$bin" "$work/nothing"

# An opener that notes the file it was given, waits $2 seconds and ends with status $1.
make_opener() {
  printf '#!/bin/sh\necho "$1" >>"%s/opened"\nsleep %s\nexit %s\n' "$work" "$2" "$1" >"$bin/xdg-open"
  chmod +x "$bin/xdg-open"
}

# The program's children that have ended but were not reaped.
defunct_children() {
  ps -o stat= --ppid "$app_pid" 2>/dev/null | grep -c '^Z' || true
}

# Starts the program with the search path $1 and chooses Help > Contents (the Help menu's first item) by keys.
open_help() {
  local real="$program"
  printf '#!/bin/sh\nPATH="%s" exec "%s" "$@"\n' "$1" "$real" >"$work/with_path"
  chmod +x "$work/with_path"
  program="$work/with_path"
  start_program
  program="$real"
  wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
  sleep 1
  main=$(wait_window '^Dalvenor$' 10) || fail "no main window"
  rm -f "$work/opened"
  keys_to "$main" alt+h
  sleep 0.7
  xdotool key Return
}

# Fails unless the message box comes within $1 seconds; answers it.
expect_message() {
  local box
  box=$(wait_question "$1") || fail "no message $2"
  screenshot "message_$3"
  keys_to "$box" Return
  wait_hidden "$box" || fail "the message did not close"
}

# No viewer: the opener looks for one for two seconds and fails, as xdg-open does on a machine without one.
make_opener 3 2
open_help "$bin:$PATH"
expect_message 20 "after the opener failed" no_viewer
grep -q "/README.md\$" "$work/opened" || fail "the opener was not given the help page ($(cat "$work/opened" 2>/dev/null))"
[ "$(defunct_children)" = 0 ] || fail "the failed opener is left unreaped"
quit_through_menu

# The viewer fails after five seconds: the message comes then.
make_opener 1 5
open_help "$bin:$PATH"
wait_question 3 >/dev/null && fail "a message came while the viewer still ran"
expect_message 20 "after the viewer failed" viewer_failed
[ "$(defunct_children)" = 0 ] || fail "the failed viewer's opener is left unreaped"
quit_through_menu

# The viewer shows the page and is closed after three seconds: no message, nothing left behind.
make_opener 0 3
open_help "$bin:$PATH"
wait_question 8 >/dev/null && fail "a message came though the page was shown"
grep -q "/README.md\$" "$work/opened" || fail "the opener was not given the help page"
[ "$(defunct_children)" = 0 ] || fail "the opener that succeeded is left unreaped"
quit_through_menu

# No opener installed at all: the message comes at once.
open_help "$work/nothing"
expect_message 10 "without an opener" no_opener
quit_through_menu
echo PASS
