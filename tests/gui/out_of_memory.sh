# Memory running out in a command of a panel: with the program's address space limited to what it uses plus 60 MB,
# an image of 4096 by 4096 pixels typed into the Image panel (80 MB of frame buffers) cannot be had. The two
# messages come ("allocate_vidmem24() failed.", then "Insufficient memory, reverting to previous size."), the
# previous size (4096 by 600) stays in force and the panel shows it, and the program goes on: a render under the same
# limit either shows its picture or says that memory ran out, and once memory is free again a render shows its
# picture and the program ends normally.
# Then a large picture under a limit set from the start, as "ulimit -S -v" sets it: the program's idle size plus
# 150 MB. The landscape made "Mega" and new by "Randomize seed", an image of 4096 by 2000 pixels rendered leaves
# little room to show it: the render window shows the picture (not all black) or says that memory ran out, the
# program goes on, and the picture, kept whole, is saved whole as a Targa file once the limit is lifted for the
# toolkit's file dialog.
source "$(dirname "$0")/gui_lib.sh"
command -v prlimit >/dev/null || { echo "SKIP: prlimit missing"; exit 77; }
# The sanitizers reserve address space for their own bookkeeping and end the program when a limit refuses it: the
# test needs a program built without them.
if grep -qa -e __asan_init -e __tsan_init "$program"; then
  echo "SKIP: the program is built with a sanitizer, which cannot run under an address-space limit"
  exit 77
fi
# Two render workers, whatever the machine: every worker thread takes address space of its own.
export DALVENOR_RENDER_WORKERS=2
start_program
wait_started
size=$(awk '/^VmSize/ {print $2}' "/proc/$app_pid/status")
[ -n "$size" ] || fail "the program's address space cannot be read"
prlimit --pid "$app_pid" --as=$(((size + 60000) * 1024)): || fail "the program's address space cannot be limited"

click_tool 14
img=$(wait_window '^Image$') || fail "no Image panel"
wait_settled "$img" image_panel.png "the Image panel was never drawn"
type_into_field "$img" 240 384 4096
wait_idle "after the width 4096 was typed"
type_into_field "$img" 240 412 4096

# The two messages, each a box of its own: the shorter first.
box=$(wait_question) || fail "no message when the 4096 by 4096 image could not be had"
geometry "$box"
first_width=$WIDTH
screenshot no_frame_buffer
answer_box "$box" Return
box=$(wait_question) || fail "no second message (reverting to the previous size)"
geometry "$box"
[ "$WIDTH" -gt "$first_width" ] || fail "the second message is not the longer one (reverting to the previous size)"
screenshot reverting
answer_box "$box" Return
wait_idle "after the messages"
question_shown && fail "a third message came"

# The panel shows the size in force: the previous one.
wait_settled "$img" image_after.png "the Image panel was never drawn again"
width=$(python3 "$source_dir/tests/gui/read_field.py" image_after.png 222 380 6)
height=$(python3 "$source_dir/tests/gui/read_field.py" image_after.png 222 408 6)
[ "$width" = 4096 ] && [ "$height" = 600 ] || fail "the Image panel shows $width by $height, not 4096 by 600"

# Under the same limit the program still works: a render shows its picture, or says that memory ran out.
click_render_tool
rendered() {
  render_ended && return 0
  question_shown && { seen="a message"; return 0; }
  return 1
}
wait_for "the render neither ended nor said why" rendered
if question_shown; then
  screenshot render_refused
  answer_box "$box" Return
fi
wait_idle "after the render under the limit"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after memory ran out: $(tail -3 program.err)"
grep -q "ends abnormally" program.err && fail "the program reported an abnormal end: $(tail -3 program.err)"

# Memory free again (the toolkit ends the program when it cannot start a thread of its own, as it may need to on the
# way out; only the soft limit was lowered, so it can be raised again): a render shows its picture, and the program
# ends normally.
prlimit --pid "$app_pid" --as=unlimited: || fail "the limit cannot be lifted"
if render_shown; then
  keys_to "$rw" Return
  wait_hidden "$rw" || fail "Enter did not hide the render window"
fi
click_render_tool
wait_render_ended
screenshot render_after
quit_through_menu

# ---- A large picture under a limit set from the start: the program's size at idle plus 150 MB. ----
# Eight render workers, whatever the machine: each takes memory of its own while the picture is rendered and shown.
export DALVENOR_RENDER_WORKERS=8
# The idle size is that of a program started as the limited one is, after another: the first program on a display
# loads the graphics libraries to learn what the display offers, and the display keeps the answer for the programs
# after it, which take some 200 MB less.
start_program
wait_started
size=$(awk '/^VmSize/ {print $2}' "/proc/$app_pid/status")
[ -n "$size" ] || fail "the program's address space cannot be read"
kill "$app_pid"
wait_exit >/dev/null
display_ready || fail "the test display $DISPLAY takes no connections"
render_id=""
(ulimit -S -v $((size + 150000)) && exec "$program") >program.out 2>program.err &
app_pid=$!
wait_started
topo=$(wait_window '^Topo$') || fail "no map window"
click_tool 12
creation=$(wait_window '^Creation$') || fail "no Creation panel"
wait_settled "$creation" creation.png "the Creation panel was never drawn"
tap_on "$creation" 150 72  # "Set landscape size"
sizes=$(wait_window '^Landscape Size Panel$') || fail "no Landscape Size Panel"
click_taken "$sizes" 200 104 "" "a click on \"Mega 2050x2050\" changed nothing"
wait_idle "after the landscape size Mega was chosen"
question_shown && fail "the landscape size Mega was refused under the limit"
tap_on "$sizes" 40 18  # "OK"
wait_hidden "$sizes" || fail "the Landscape Size Panel did not close"
wait_settled "$topo" mega_map.png "the map was never drawn after the size change"
tap_on "$creation" 150 128  # "Randomize seed"
wait_window_change "$topo" mega_map.png mega_fractal.png || fail "the map does not show the new landscape"
click_tool 14
img=$(wait_window '^Image$') || fail "no Image panel"
wait_settled "$img" image_large.png "the Image panel was never drawn"
type_into_field "$img" 240 384 4096
wait_field "the image width does not read 4096" "$img" 222 380 6 4096
type_into_field "$img" 240 412 2000
wait_field "the image height does not read 2000" "$img" 222 408 6 2000
question_shown && fail "the image size 4096 by 2000 was refused under the limit"
click_render_tool
large_rendered() {
  kill -0 "$app_pid" 2>/dev/null || { seen="the program has ended"; return 0; }
  render_ended && return 0
  question_shown && { seen="a message"; return 0; }
  return 1
}
wait_for "the large render neither ended nor said why" large_rendered
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the large render: $(tail -3 program.err)"
# A share of more than half of the render window's picture area (below its menu bar, beside its scroll bars) not
# black: the picture is shown.
picture_shown() {
  local lit
  render_shown || return 1
  geometry "$rw"
  shot "$rw" large_shown.png "$((WIDTH - 20))x$((HEIGHT - 60))+0+40" || return 1
  lit=$(convert large_shown.png -fill white +opaque black -format '%[fx:mean]' info: 2>/dev/null)
  seen="a share of ${lit:-no} pixels of the render window not black"
  awk -v l="${lit:-0}" 'BEGIN { exit !(l > 0.5) }'
}
if question_shown; then
  screenshot large_refused
  box_says "$box" "Out of memory while" || fail "the message after the large render does not say that memory ran out: $seen"
  answer_box "$box" Return
else
  screenshot large_rendered
  wait_settled "$rw" large_window.png "the render window was never drawn to the end"
  picture_shown || fail "the render window does not show the picture and says nothing ($seen)"
fi
wait_idle "after the large render"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the large render: $(tail -3 program.err)"
grep -q "ends abnormally" program.err && fail "the program reported an abnormal end: $(tail -3 program.err)"

# The picture is kept whole: Image > Save > Save Targa under the same limit writes all 4096 by 2000 pixels.
main=$(wait_window '^Dalvenor$') || fail "no main window"
# The toolkit's file dialog starts threads of its own, and the toolkit ends the program when it cannot (as under this
# limit, after a large render, it may not): the limit is lifted for the dialog, as for the toolkit above. The picture
# saved is the one kept from the render under the limit.
prlimit --pid "$app_pid" --as=unlimited: || fail "the limit cannot be lifted"
open_image_save t '^Save Targa file$'
choose_in_file_dialog '^Save Targa file$' "$work/large.tga" save
large_whole() {
  local bytes
  read -r width height < <(identify -format '%w %h\n' large.tga 2>/dev/null | head -1)
  bytes=$(stat -c %s large.tga)
  seen="a picture of ${width:-no} by ${height:-no} pixels in $bytes bytes"
  [ "${width:-}" = 4096 ] && [ "${height:-}" = 2000 ] && [ "$bytes" -ge $((18 + 4096 * 2000 * 3)) ]
}
saved_or_said() {
  question_shown && { seen="a message"; return 0; }
  file_complete large.tga large_whole
}
wait_for "the large picture was not saved whole" saved_or_said
question_shown && { screenshot save_message; fail "saving the large picture gave a message"; }
prlimit --pid "$app_pid" --as=unlimited: || fail "the limit cannot be lifted"
quit_through_menu
echo PASS
