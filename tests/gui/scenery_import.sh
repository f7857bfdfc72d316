# File > Import > Elevations > "Scenery Animator Landscape" asks for the file with "Load Scenery File:"; a file
# chosen in the dialog replaces the landscape on the map, a cancelled dialog changes nothing.
source "$(dirname "$0")/gui_lib.sh"
# A checkered landscape of 64 by 48 samples: each row its first sample in two bytes, then one-byte steps or a
# marked two-byte sample.
python3 - <<'PY' || fail "could not write the landscape file"
import struct
cols, rows = 64, 48
dem = bytearray()
for r in range(rows):
    row = [200 + 300 * ((c // 8 + r // 8) % 2) for c in range(cols)]
    dem += struct.pack('>h', row[0])
    for c in range(1, cols):
        d = row[c] - row[c - 1]
        dem += struct.pack('b', d) if -127 <= d <= 127 else b'\x80' + struct.pack('>h', row[c])
head = bytes(4) + struct.pack('>II', rows, cols) + bytes(22) + b'Checkered hills\0'
data = b'SANM' + bytes(4) + b'DEMH' + struct.pack('>I', len(head)) + head + b'DEM ' + struct.pack('>I', len(dem)) + dem
open('hills.dem', 'wb').write(data)
PY

# The open menu windows, the newest (rightmost) submenu last.
menu_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '^dalvenor$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w")" = dalvenor ] || continue
    geometry "$w"
    [ "$HEIGHT" -gt 30 ] && echo "$X $w"  # a submenu of two items is 50 pixels tall
  done | sort -n | cut -d' ' -f2
}
# Waits for the menu level $1 (1 the File menu) to open; its id.
menu_level() {
  local end=$((SECONDS + 10)) w
  while [ $SECONDS -lt $end ]; do
    w=$(menu_windows | sed -n "${1}p")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}
# Opens the item through the menus; the dialog's id in $dlg.
open_scenery_import() {
  local main file import elevations
  main=$(wait_window '^Dalvenor$' 10) || fail "no main window"
  click_in "$main" 18 10
  file=$(menu_level 1) || fail "the File menu did not open"
  xdotool mousemove --window "$file" 40 112  # Import
  import=$(menu_level 2) || fail "the Import submenu did not open"
  xdotool mousemove --window "$import" 40 12  # Elevations
  elevations=$(menu_level 3) || fail "the Elevations submenu did not open"
  geometry "$elevations"
  click_in "$elevations" 60 $((HEIGHT - 12))  # its last item
  dlg=$(wait_window '^Load Scenery File:$' 30) || fail "no \"Load Scenery File:\" dialog"
}

start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish"
sleep 1
topo=$(wait_window '^Topo$') || fail "no Topo window"
import -window "$topo" topo_before.png

# Cancelled: the landscape stays.
open_scenery_import
screenshot scenery_dialog
keys_to "$dlg" Escape
wait_gone '^Load Scenery File:$' 10 || fail "the dialog did not close"
sleep 1
import -window "$topo" topo_cancelled.png
[ "$(pixels_differ topo_before.png topo_cancelled.png)" = 0 ] || fail "a cancelled import changed the map"

# The file typed into the dialog: the map shows the checkered landscape.
open_scenery_import
xdotool windowfocus --sync "$dlg" 2>/dev/null
xdotool type --delay 40 "$work/hills.dem"
sleep 0.5
xdotool key Return
wait_gone '^Load Scenery File:$' 10 || fail "the dialog did not close after the file was chosen"
wait_window_change "$topo" topo_before.png topo_after.png 20 || fail "the map does not show the imported landscape"
screenshot scenery_imported
kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the import (stderr: $(tail -5 program.err))"
quit_through_menu
echo PASS
