# A named pipe chosen in the desktop's file dialogs, as a person chooses it: File > Open Landscape with pipe.d4s
# double-clicked in the list, and with its name typed and Return; File > Load Color Scheme with pipe.col; Image >
# Load > Load BMP with pipe.bmp. Each time the dialog closes, a message names the pipe and says what it is, the program
# goes on answering (the next menu command works), and the landscape opened before is still the one on the map under
# its name. Reading a pipe would wait for a writer for ever: each message is waited for a bounded time only.
source "$(dirname "$0")/gui_lib.sh"
cp "$source_dir/examples/valley.d4s" valley.d4s
mkfifo pipe.d4s pipe.col pipe.bmp

start_program
wait_started
main=$(wait_window '^Dalvenor$') || fail "no main window"
topo=$(wait_window '^Topo$') || fail "no map window"

# How long a message may take to come after the dialog closed; a program that waits on the pipe never shows one.
message_limit=60

# 0 when the map's status line, as the engine drew it at the top of the map panel, reads $1.
status_reads() {
  field_reads "$topo" 30 1 32 "$1" on-ground
}
# The map window below its status line, where the map is drawn.
geometry "$topo"
map_area="${WIDTH}x$((HEIGHT - 20))+0+20"
# 0 when the map shows the valley as it was drawn after it was opened, and, with "named" as $1, the status line names
# it (a picture load leaves its own text on the status line).
valley_shown() {
  shows_picture "$topo" valley_area.png map_now.png "$map_area" || return 1
  [ "${1:-}" != named ] || status_reads valley.d4s || { seen="the status line reads \"$seen\""; return 1; }
}
# After a dialog was left with the pipe $1: the dialog titled $2 closes, a message comes in the bounded time and names
# the pipe with what it is ($3, its first words), the program rests once it is answered, and the valley is still on
# the map (under its name, with "named" as $4).
expect_refused() {
  local name="$1" title="$2" label="$3" named="${4:-}" box
  wait_gone "$title" "$message_limit" || fail "the dialog $title stayed open after $name was chosen"
  box=$(wait_question "$message_limit") || fail "no message in $message_limit seconds after $name was chosen: the program waits on the pipe"
  wait_idle "with the message for $name shown"
  screenshot "refused_${name//./_}"
  box_says "$box" "$label" || fail "the message for $name does not begin \"$label\": $seen"
  box_says "$box" "${work##*/}/$name\"" || fail "the message does not name $work/$name: $seen"
  box_says "$box" "It is a named pipe, not a file." || fail "the message does not say that $name is a pipe: $seen"
  answer_box "$box" Return
  wait_settled "$topo" map_now.png "the map was never drawn again after the message for $name"
  poll "$wait_limit" valley_shown "$named" || fail "after $name was refused the map does not show valley.d4s as before: $seen"
}
# Opens File > Open Landscape; the dialog's id in $dlg.
open_landscape_dialog() {
  click_file_menu_item 12  # Open Landscape
  dlg=$(wait_window '^Load Dalvenor Landscape$') || fail "no Open Landscape dialog"
}

# The landscape in memory before: the valley, opened through the dialog.
open_landscape_dialog
choose_in_file_dialog '^Load Dalvenor Landscape$' "$work/valley.d4s" open
poll "$wait_limit" status_reads valley.d4s || fail "the status line reads \"$seen\" after the valley was opened"
wait_settled "$topo" valley_map.png "the valley's map was never drawn"
convert valley_map.png -crop "$map_area" +repage valley_area.png

# File > Open Landscape, pipe.d4s double-clicked: the first file of the list (the filter shows it and the valley),
# selected with Home, then double-clicked where the list shows it selected.
open_landscape_dialog
wait_idle "while the Open Landscape dialog listed the folder"
keys_to "$dlg" Home
wait_idle "after the first file of the list was selected"
shot "$dlg" list.png || fail "no picture of the Open Landscape dialog"
row=$(convert list.png -crop 1x10000+300+0 txt:- 2>/dev/null | awk -F'[,:]' '/#3584E4/ { s += $2; n++ } END { if (n) print int(s / n) }')
[ -n "$row" ] || fail "the Open Landscape dialog shows no selected file"
xdotool mousemove --window "$dlg" 300 "$row" click --repeat 2 --delay 120 1
expect_refused pipe.d4s '^Load Dalvenor Landscape$' "Error opening file:" named

# File > Open Landscape, the pipe's name typed and Return.
open_landscape_dialog
choose_in_file_dialog '^Load Dalvenor Landscape$' pipe.d4s open
expect_refused pipe.d4s '^Load Dalvenor Landscape$' "Error opening file:" named

# File > Load Color Scheme (the seventh item of the File menu, six below the first), pipe.col typed and Return.
wait_idle "before the File menu was opened"
keys_to "$main" alt+f
menu_level 1 >/dev/null || fail "the File menu did not open"
xdotool key --delay 200 Down Down Down Down Down Down Return  # the first item is lit as the menu opens
choose_in_file_dialog '^Load Dalvenor Color Scheme$' pipe.col open
expect_refused pipe.col '^Load Dalvenor Color Scheme$' "Error opening file:" named

# Image > Load > Load BMP, pipe.bmp typed and Return.
wait_idle "before the Image menu was opened"
keys_to "$main" alt+i
menu_level 1 >/dev/null || fail "the Image menu did not open"
xdotool key --delay 300 Right  # its Load submenu
menu_level 2 >/dev/null || fail "the Image menu's Load submenu did not open"
xdotool key b  # Load BMP; the menu closes with it
choose_in_file_dialog '^Load BMP file$' pipe.bmp open
expect_refused pipe.bmp '^Load BMP file$' "Error reading file:"

# The program still answers its menus: the valley opened once more, then Exit.
open_landscape_dialog
choose_in_file_dialog '^Load Dalvenor Landscape$' "$work/valley.d4s" open
poll "$wait_limit" valley_shown named || fail "the valley opened again is not shown as before: $seen"
quit_through_menu
echo PASS
