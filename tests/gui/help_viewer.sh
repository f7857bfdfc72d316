# Help > Contents hands the help page (README.md beside the program) to the desktop's opener, xdg-open, without
# waiting for it. When the opener ends with a failure, even after a while (no viewer for the page, or the viewer
# failed), a message says so with the page's path; when it is not installed, a message says so at once. The
# opener is never left unreaped, and one that succeeds brings no message.
source "$(dirname "$0")/gui_lib.sh"
bin="$work/bin"
mkdir -p "$bin" "$work/nothing"

# An opener that notes the file it was given, waits $2 seconds, notes that it ends and ends with status $1.
make_opener() {
  printf '#!/bin/sh\necho "$1" >>"%s/opened"\nsleep %s\ntouch "%s/ended"\nexit %s\n' "$work" "$2" "$work" "$1" >"$bin/xdg-open"
  chmod +x "$bin/xdg-open"
}

# The program's children that have ended but were not reaped.
defunct_children() {
  ps -o stat= --ppid "$app_pid" 2>/dev/null | grep -c '^Z' || true
}
# 0 when the opener has ended and the program has reaped it: no child of the program is left.
opener_reaped() {
  [ -e "$work/ended" ] || { seen="the opener still running"; return 1; }
  seen="children of the program: $(ps -o stat=,comm= --ppid "$app_pid" 2>/dev/null | tr '\n' ' ')"
  [ -z "$(ps -o pid= --ppid "$app_pid" 2>/dev/null)" ]
}

# Starts the program with the search path $1 and chooses Help > Contents (the Help menu's first item) by keys.
open_help() {
  local real="$program"
  printf '#!/bin/sh\nPATH="%s" exec "%s" "$@"\n' "$1" "$real" >"$work/with_path"
  chmod +x "$work/with_path"
  program="$work/with_path"
  start_program
  program="$real"
  wait_started
  main=$(wait_window '^Dalvenor$') || fail "no main window"
  rm -f "$work/opened" "$work/ended"
  keys_to "$main" alt+h
  open_menu_window >/dev/null || fail "the Help menu did not open"
  xdotool key Return
}

# Fails unless the message box comes (an opener that ran must have ended before it); answers it.
expect_message() {
  local box
  box=$(wait_question) || fail "no message $1"
  [ ! -e "$work/opened" ] || [ -e "$work/ended" ] || fail "a message came while the opener still ran"
  screenshot "message_$2"
  answer_box "$box" Return
}

# No viewer: the opener looks for one for two seconds and fails, as xdg-open does on a machine without one.
make_opener 3 2
open_help "$bin:$PATH"
expect_message "after the opener failed" no_viewer
grep -q "/README.md\$" "$work/opened" || fail "the opener was not given the help page ($(cat "$work/opened" 2>/dev/null))"
poll "$wait_limit" opener_reaped || fail "the failed opener is left unreaped ($seen)"
[ "$(defunct_children)" = 0 ] || fail "the failed opener is left unreaped"
quit_through_menu

# The viewer fails after five seconds: the message comes then, not while it runs.
make_opener 1 5
open_help "$bin:$PATH"
expect_message "after the viewer failed" viewer_failed
poll "$wait_limit" opener_reaped || fail "the failed viewer's opener is left unreaped ($seen)"
quit_through_menu

# The viewer shows the page and is closed after three seconds: no message, nothing left behind.
make_opener 0 3
open_help "$bin:$PATH"
poll "$wait_limit" opener_reaped || fail "the opener that succeeded is left unreaped ($seen)"
# Once the program has done all that the opener's end asked of it, no message is shown.
wait_idle "after the opener that succeeded ended"
question_shown && fail "a message came though the page was shown"
grep -q "/README.md\$" "$work/opened" || fail "the opener was not given the help page"
quit_through_menu

# No opener installed at all: the message comes without waiting for anything.
open_help "$work/nothing"
expect_message "without an opener" no_opener
quit_through_menu
echo PASS
