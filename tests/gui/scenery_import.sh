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

# Opens the item through the menus; the dialog's id in $dlg.
open_scenery_import() {
  local main file import elevations
  main=$(wait_window '^Dalvenor$') || fail "no main window"
  wait_idle "before the File menu was opened"
  click_in "$main" 18 10
  file=$(menu_level 1) || fail "the File menu did not open"
  xdotool mousemove --window "$file" 40 112  # Import
  import=$(menu_level 2) || fail "the Import submenu did not open"
  xdotool mousemove --window "$import" 40 12  # Elevations
  elevations=$(menu_level 3) || fail "the Elevations submenu did not open"
  geometry "$elevations"
  click_in "$elevations" 60 $((HEIGHT - 12))  # its last item
  dlg=$(wait_window '^Load Scenery File:$') || fail "no \"Load Scenery File:\" dialog"
  wait_idle "while the \"Load Scenery File:\" dialog opened"
}

start_program
wait_started
topo=$(wait_window '^Topo$') || fail "no Topo window"
wait_settled "$topo" topo_before.png "the map was never drawn"

# Cancelled: the landscape stays.
open_scenery_import
screenshot scenery_dialog
keys_to "$dlg" Escape
wait_gone '^Load Scenery File:$' || fail "the dialog did not close"
# The map, drawn again where the dialog lay over it, is as it was.
wait_settled "$topo" topo_cancelled.png "the map was never drawn again after the dialog closed"
wait_shows "$topo" topo_before.png topo_cancelled.png "" "a cancelled import changed the map"

# The file typed into the dialog: the map shows the checkered landscape.
open_scenery_import
focus_window "$dlg"
xdotool type --delay 40 "$work/hills.dem"
wait_idle "while the path was typed into the dialog"
xdotool key Return
wait_gone '^Load Scenery File:$' || fail "the dialog did not close after the file was chosen"
wait_window_change "$topo" topo_before.png topo_after.png || fail "the map does not show the imported landscape"
screenshot scenery_imported
kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the import (stderr: $(tail -5 program.err))"
quit_through_menu
echo PASS
