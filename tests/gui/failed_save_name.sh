# A landscape takes only a name it was saved under: after File > Save Landscape is cancelled at the replace
# question, refused or fails, the map's status line still names the landscape as it was opened (valley.d4s); a save
# that is written gives it the new name. A folder of the chosen name (dir.d4s) is refused before anything is asked:
# one message, with one button, and no replace or colour question. A named pipe of the chosen name (pipe.d4s) is
# not written, whatever is asked on the way.
source "$(dirname "$0")/gui_lib.sh"
cp "$source_dir/examples/valley.d4s" valley.d4s
valley_sum=$(md5sum <valley.d4s)
mkdir dir.d4s
mkfifo pipe.d4s

start_program
wait_started
topo=$(wait_window '^Topo$') || fail "no map window"

# 0 when the map's status line, as the engine drew it at the top of the map panel, reads $1.
status_reads() {
  field_reads "$topo" 30 1 32 "$1" on-ground
}
# Waits until the status line reads $1; else fails with the message $2.
expect_status() {
  poll "$wait_limit" status_reads "$1" || fail "$2: the status line reads \"$seen\", not \"$1\""
}
# File > Save Landscape, and the name $1 typed into its dialog as a person types it, then Return. The pointer is
# taken off the windows once the menu item is clicked: left over the map, it would have the status line show the
# map's coordinates under it instead of the name.
save_as() {
  click_file_menu_item 58  # Save Landscape
  xdotool mousemove 1250 1000
  choose_in_file_dialog '^Save Session Landscape$' "$1" save
}

click_file_menu_item 12  # Open Landscape
choose_in_file_dialog '^Load Dalvenor Landscape$' "$work/valley.d4s" open
expect_status valley.d4s "after valley.d4s was opened"

# Saving over valley.D4S asks before the file is replaced, a box with two buttons; Cancel, its second, leaves the file
# and the name as they were.
save_as valley
box=$(wait_question) || fail "no question before valley.D4S would be replaced"
screenshot replace_question
geometry "$box"
two_button_height=$HEIGHT
answer_box "$box" Tab Return  # Cancel
wait_for "something was asked after the replace question was cancelled" nothing_asked
expect_status valley.d4s "after the replace question was cancelled"
[ "$(md5sum <valley.d4s)" = "$valley_sum" ] || fail "valley.d4s changed though its replacing was cancelled"

# A folder of the name: one message at once, with a single button (its box lower than the question's), then nothing
# more.
save_as dir
box=$(wait_question) || fail "no message when saving onto the folder dir.d4s"
screenshot folder_refused
geometry "$box"
[ "$HEIGHT" -lt "$two_button_height" ] ||
  fail "the first box after dir was chosen has two buttons (a question, $HEIGHT pixels high), not the refusal"
answer_box "$box" Return
wait_for "something was asked after the folder was refused" nothing_asked
expect_status valley.d4s "after saving onto the folder dir.d4s was refused"
[ -d dir.d4s ] || fail "the folder dir.d4s is gone"

# A named pipe of the name: whatever is asked is answered with its first button (replace, compute the colours); the
# pipe is not written and the name stays.
save_as pipe
answer_questions
expect_status valley.d4s "after saving onto the pipe pipe.d4s"
[ -p pipe.d4s ] || fail "pipe.d4s is no longer a named pipe"

# A save that is written gives the landscape its name (of an even length, as the others: the status line centres
# it on whole characters, where the test reads it).
save_as landed
answer_questions
wait_file landed.D4S
expect_status landed.D4S "after landed.D4S was written"
screenshot saved_name
quit_through_menu
echo PASS
