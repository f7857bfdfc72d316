# After File > Open Landscape fails, the map's status line still names the landscape in memory: valley.d4s is
# opened, then a copy of it cut to 200,000 bytes and a file of random bytes; each is refused with a message, and
# the map still shows the valley under its name.
source "$(dirname "$0")/gui_lib.sh"
cp "$source_dir/examples/valley.d4s" valley.d4s
head -c 200000 valley.d4s >cut.d4s
python3 -c 'import random, sys; random.seed(7); sys.stdout.buffer.write(bytes(random.getrandbits(8) for _ in range(200000)))' >noise.d4s

start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 2
wait_window '^Dalvenor$' >/dev/null || fail "no main window"
topo=$(wait_window '^Topo$') || fail "no map window"

# The map's status line, as the engine drew it at the top of the map panel.
status_line() {
  import -window "$topo" topo_now.png 2>/dev/null
  python3 "$source_dir/tests/gui/read_field.py" topo_now.png 30 1 32 on-ground
}
open_landscape() {
  click_file_menu_item 12  # Open Landscape
  choose_in_file_dialog '^Load Dalvenor Landscape$' "$work/$1" open
}

open_landscape valley.d4s
shown=""
for i in $(seq 1 50); do
  shown=$(status_line)
  [ "$shown" = valley.d4s ] && break
  sleep 0.4
done
[ "$shown" = valley.d4s ] || fail "the status line reads \"$shown\" after the valley was opened"
wait_window_still "$topo" valley_map.png
for bad in cut.d4s noise.d4s; do
  open_landscape "$bad"
  box=$(wait_question 30) || fail "no message for $bad"
  screenshot "refused_${bad%.d4s}"
  keys_to "$box" Return
  sleep 1
  wait_window_still "$topo" after.png
  shown=$(status_line)
  [ "$shown" = valley.d4s ] || fail "after $bad was refused the status line reads \"$shown\", not valley.d4s"
  [ "$(pixels_differ valley_map.png after.png)" = 0 ] || fail "the map changed when $bad was refused"
done
screenshot kept_name
quit_through_menu
echo PASS
