# After File > Open Landscape fails, the map's status line still names the landscape in memory: valley.d4s is
# opened, then a copy of it cut to 200,000 bytes and a file of random bytes; each is refused with a message, and
# the map still shows the valley under its name.
source "$(dirname "$0")/gui_lib.sh"
cp "$source_dir/examples/valley.d4s" valley.d4s
head -c 200000 valley.d4s >cut.d4s
python3 -c 'import random, sys; random.seed(7); sys.stdout.buffer.write(bytes(random.getrandbits(8) for _ in range(200000)))' >noise.d4s

start_program
wait_started
wait_window '^Dalvenor$' >/dev/null || fail "no main window"
topo=$(wait_window '^Topo$') || fail "no map window"

# 0 when the map's status line, as the engine drew it at the top of the map panel, reads $1.
status_reads() {
  field_reads "$topo" 30 1 32 "$1" on-ground
}
open_landscape() {
  click_file_menu_item 12  # Open Landscape
  choose_in_file_dialog '^Load Dalvenor Landscape$' "$work/$1" open
}

open_landscape valley.d4s
poll "$wait_limit" status_reads valley.d4s || fail "the status line reads \"$seen\" after the valley was opened"
wait_settled "$topo" valley_map.png "the valley's map was never drawn"
# 0 when the map shows the valley as it was drawn, under its name.
valley_shown() {
  shows_picture "$topo" valley_map.png after.png || return 1
  status_reads valley.d4s || { seen="the status line reads \"$seen\""; return 1; }
}
for bad in cut.d4s noise.d4s; do
  open_landscape "$bad"
  box=$(wait_question) || fail "no message for $bad"
  screenshot "refused_${bad%.d4s}"
  answer_box "$box" Return
  # Once the message has gone and the map is drawn again where it lay, the map is the valley's, under its name.
  wait_settled "$topo" after.png "the map was never drawn again after $bad was refused"
  poll "$wait_limit" valley_shown ||
    fail "after $bad was refused the map does not show valley.d4s as before: $seen"
done
screenshot kept_name
quit_through_menu
echo PASS
