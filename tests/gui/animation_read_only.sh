# The Animation panel's Create AVI and Create FLC refuse an animation the user may not write. The program runs as an
# ordinary user (run by the superuser, the test starts it as the user "nobody": the system lets the superuser write
# any file), in that user's own folder, where fly.AVI and fly.FLC were made and then made read-only. Each Create
# shows one box, the refusal, before any question whether to continue the file: no codec is asked for, nothing is
# rendered, the file stays as it was and no working file is left.
source "$(dirname "$0")/gui_lib.sh"
write_two_frame_flight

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

# The animations, made by the user without windows, then made read-only.
for option in -ta -tf; do
  "${as_user[@]}" "$program" -b "$option" -ofly short.scr >make.out 2>&1 ||
    fail "fly was not made with $option: $(tail -3 make.out)"
done
chmod 0444 fly.AVI fly.FLC
avi_before=$(md5sum <fly.AVI)
flc_before=$(md5sum <fly.FLC)

# The program on the display, as the user.
display_ready || fail "the test display $DISPLAY takes no connections"
render_id=""
"${as_user[@]}" "$program" >program.out 2>program.err &
app_pid=$!
wait_started
click_tool 17
anim=$(wait_window '^Animation$') || fail "the Animation panel did not open"
wait_settled "$anim" animation_panel.png "the Animation panel was never drawn"

for kind in AVI FLC; do
  if [ $kind = AVI ]; then y=104; before=$avi_before; else y=132; before=$flc_before; fi
  click_on "$anim" 150 $y
  choose_in_file_dialog '^Script Name:$' "$work/short.scr" open
  choose_in_file_dialog '^Base Picture Name:$' "$work/fly.$kind" save
  box=$(wait_question) || fail "no box after Create $kind on the read-only fly.$kind"
  wait_settled "$box" "refused_$kind.png" "the box after Create $kind was never drawn"
  cp "refused_$kind.png" "$shots/refused_$kind.png"
  answer_box "$box" Return
  # Nothing more: no further box, no codec box.
  wait_idle "after the box of Create $kind was answered"
  ! question_shown || fail "a further box after the refusal of fly.$kind (a question whether to continue it?)"
  [ -z "$(find_windows '^Enter Value$')" ] || fail "the codec was asked for after the refusal of fly.$kind"
  [ "$(md5sum <fly.$kind)" = "$before" ] || fail "the read-only fly.$kind was changed"
  [ "$(stat -c %a fly.$kind)" = 444 ] || fail "fly.$kind is no longer read-only"
  [ -z "$(ls fly.$kind.* 2>/dev/null)" ] || fail "a working file was left: $(ls fly.$kind.*)"
  echo "$kind: refused, the file unchanged"
done
quit_through_menu
echo PASS
