# The Animation panel's Create AVI refuses a new movie in a folder the user may not write, before the codec and its
# quality are asked for: one box, which says that the folder cannot be written to, and nothing more; nothing is
# rendered and nothing is made. The program runs as an ordinary user (run by the superuser, the test starts it as the
# user "nobody": the system lets the superuser write into any folder), in that user's own folder, where the folder
# "locked" was made read-only. The box's text is the one an unattended run of the same name prints, and the box is the
# one the program shows on the display for that name given on its command line.
source "$(dirname "$0")/gui_lib.sh"
write_two_frame_flight
mkdir locked

as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: no setpriv to run the program as an ordinary user"; exit 77; }
  user=65534
  chown -R "$user:$user" "$work" "$XDG_CONFIG_HOME"
  # The user's copy of the display's key, when the display has one; the user's home is its configuration folder.
  cookie=""
  if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
    cookie="$XDG_CONFIG_HOME/Xauthority"
    cp "$XAUTHORITY" "$cookie"
    chown "$user:$user" "$cookie"
  fi
  # The toolkit keeps its settings in memory: the user has no session bus to store them with.
  as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups env HOME="$XDG_CONFIG_HOME" GSETTINGS_BACKEND=memory
           ${cookie:+XAUTHORITY="$cookie"})
fi
chmod 0555 locked
"${as_user[@]}" touch locked/probe 2>/dev/null && fail "the user may write into the read-only folder"

# Nothing made in the folder, and no working file beside it.
expect_nothing_made() {
  [ -z "$(ls -A locked)" ] || fail "$1 made $(ls -A locked) in the read-only folder"
  [ -z "$(ls -A | grep -v -E '^(short\.scr|locked|program\.(out|err)|run\.err|.*\.png)$')" ] ||
    fail "$1 left $(ls -A | grep -v -E '^(short\.scr|locked|program\.(out|err)|run\.err|.*\.png)$')"
}

# The refusal as an unattended run prints it: before the first frame, with exit status 1.
refusal="Error writing file: \"$work/locked/new.AVI\" The folder \"$work/locked\" cannot be written to; nothing was made. [OK]"
"${as_user[@]}" "$program" -b -ta -olocked/new short.scr >/dev/null 2>run.err
status=$?
[ "$status" = 1 ] || fail "the unattended run ended with status $status, not 1: $(tail -3 run.err)"
grep -qxF "$refusal" run.err || fail "the unattended run did not print the refusal: $(grep -v '^Initializing' run.err | head -3)"
! grep -q -e '^Frame 1' -e 'Unable to open' run.err || fail "the unattended run went on after the refusal: $(head -5 run.err)"
expect_nothing_made "the unattended run"

display_ready || fail "the test display $DISPLAY takes no connections"
render_id=""

# The same name on the command line of the program on the display: the box it shows is the refusal.
"${as_user[@]}" "$program" -ta -olocked/new short.scr >program.out 2>program.err &
app_pid=$!
wait_window '^Topo$' >/dev/null || fail "no map window"
box=$(wait_question) || fail "no box for the command line's movie in the read-only folder"
wait_settled "$box" command_line_refusal.png "the box of the command line's refusal was never drawn"
[ "$shots" = "$work" ] || cp command_line_refusal.png "$shots/"
[ -z "$(find_windows '^Enter Value$')" ] || fail "the codec was asked for on the command line"
answer_box "$box" Return
wait_started
wait_for "something was asked after the command line's refusal" nothing_asked
quit_through_menu
expect_nothing_made "the command line on the display"

# The Animation panel, Create AVI, the script and the new movie's name in the read-only folder chosen in the dialogs.
"${as_user[@]}" "$program" >program.out 2>program.err &
app_pid=$!
wait_started
click_tool 17
anim=$(wait_window '^Animation$') || fail "the Animation panel did not open"
wait_settled "$anim" animation_panel.png "the Animation panel was never drawn"
click_on "$anim" 150 104  # Create AVI
choose_in_file_dialog '^Script Name:$' "$work/short.scr" open
choose_in_file_dialog '^Base Picture Name:$' "$work/locked/new.AVI" save
# The first box that comes is the refusal, not the codec's.
codec_or_box() {
  [ -n "$(find_windows '^Enter Value$')" ] && return 0
  question_shown
}
wait_for "no box after Create AVI in the read-only folder" codec_or_box
[ -z "$(find_windows '^Enter Value$')" ] || fail "the codec was asked for before the refusal"
wait_settled "$box" panel_refusal.png "the box after Create AVI was never drawn"
[ "$shots" = "$work" ] || cp panel_refusal.png "$shots/"
differ=$(pixels_differ command_line_refusal.png panel_refusal.png)
[ "$differ" = 0 ] || fail "the box after Create AVI is not the refusal ($differ pixels differ from it)"
answer_box "$box" Return
# Nothing more: no codec box, no other box, nothing rendered.
wait_for "something was asked after the refusal" nothing_asked
[ -z "$(find_windows '^Enter Value$')" ] || fail "the codec was asked for after the refusal"
expect_nothing_made "Create AVI"
quit_through_menu
echo PASS
