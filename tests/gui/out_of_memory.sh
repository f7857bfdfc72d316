# Memory running out in a command of a panel: with the program's address space limited to what it uses plus 60 MB,
# an image of 4096 by 4096 pixels typed into the Image panel (80 MB of frame buffers) cannot be had. The two
# messages come ("allocate_vidmem24() failed.", then "Insufficient memory, reverting to previous size."), the
# previous size (4096 by 600) stays in force and the panel shows it, and the program goes on: a render under the same
# limit either shows its picture or says that memory ran out, and once memory is free again a render shows its
# picture and the program ends normally.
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
echo PASS
