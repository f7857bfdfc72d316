# Image > Load > Load PCX with "Preview images" on: selecting a 128-byte file whose header claims a picture of 8192 by
# 65536 (or 4096 by 65536) pixels shows no preview and leaves the dialog answering at once, instead of freezing it for
# seconds while a picture of that size is made and decoded; a real picture selected before and after shows its
# preview, and the dialog closes with Esc.
source "$(dirname "$0")/gui_lib.sh"
python3 - <<'EOF'
import struct
def header(width, height):
    b = bytearray(128)
    b[0], b[1], b[2], b[3], b[65] = 10, 5, 1, 8, 1
    struct.pack_into('<HHHH', b, 8, width - 1, (height - 1) & 0xFFFF, width, height & 0xFFFF)
    struct.pack_into('<H', b, 66, width)
    return bytes(b)
open('b_wide.pcx', 'wb').write(header(8192, 65536))
open('c_narrower.pcx', 'wb').write(header(4096, 65536))
# A picture of 120 by 80: a green band at the top, a red left half, a blue right half; its palette at the end.
rows = bytes((3 if y < 10 else 1 if x < 60 else 2) for y in range(80) for x in range(120))
palette = bytearray(768)
palette[3], palette[8], palette[10] = 255, 255, 255
open('a_picture.pcx', 'wb').write(header(120, 80) + rows + bytes([12]) + bytes(palette))
EOF
# The dialog opens in this folder, which a script sets as the pictures' default folder.
printf 'Dalve Script File\n\nDefaultDirPCX %s/\n' "$work" > folder.scr
start_program folder.scr
wait_started
main=$(wait_window '^Dalvenor$') || fail "no main window"
keys_to "$main" alt+i  # the Image menu
menu_level 1 >/dev/null || fail "the Image menu did not open"
xdotool key --delay 300 Right  # its Load submenu
menu_level 2 >/dev/null || fail "the Image menu's Load submenu did not open"
xdotool key x  # Load PCX
dlg=$(wait_window '^Load PCX file$') || fail "Image > Load > Load PCX opened no file dialog"

# Pixels of the preview area's grey in the dialog: the whole area when cleared, few when a picture is shown.
grey_pixels() {
  import -window "$dlg" pane.png 2>/dev/null
  convert pane.png -fill black +opaque '#C0C0C0' -fill white -opaque '#C0C0C0' -format '%[fx:round(mean*w*h)]' info:
}
# 0 when the preview is shown ($1 = shown) or cleared ($1 = cleared).
preview_is() {
  local n
  n=$(grey_pixels)
  seen="$n grey pixels"
  if [ "$1" = shown ]; then [ "$n" -lt 2000 ] 2>/dev/null; else [ "$n" -ge 15000 ] 2>/dev/null; fi
}
# The program's peak memory so far, in kilobytes.
peak_kb() {
  awk '/^VmHWM:/ {print $2}' "/proc/$app_pid/status"
}
# Selects the next file of the list with the key $1 and waits until the program has taken it: the preview $2 (shown
# or cleared) for the file $3, the program at rest. The processor time and the memory peak the selection took must
# stay those of a preview: a dialog that answers at once, not one that works for seconds on a picture of the
# claimed size.
select_file() {
  local key="$1" state="$2" name="$3" ticks peak
  ticks=$(program_ticks)
  peak=$(peak_kb)
  xdotool key "$key"
  wait_idle "after $name was selected"
  ticks=$(($(program_ticks) - ticks))
  peak=$(($(peak_kb) - peak))
  echo "$name: $ticks ticks of processor time, the peak memory $peak kB higher"
  [ "$ticks" -lt 200 ] || fail "selecting $name took $ticks ticks of processor time"
  [ "$peak" -lt 131072 ] || fail "selecting $name raised the peak memory by $peak kB"
  poll "$wait_limit" preview_is "$state" || fail "the preview is not $state for $name ($seen)"
}
# The dialog selects the first file, the picture, once it has listed the folder.
poll "$wait_limit" preview_is shown || fail "no preview of a_picture.pcx, the file selected first ($seen)"
wait_idle "while the file dialog listed the folder"
screenshot preview_picture
focus_window "$dlg"
select_file Down cleared b_wide.pcx
screenshot preview_wide
select_file Down cleared c_narrower.pcx
select_file Home shown a_picture.pcx
# On to the huge ones again: each answers as the first time.
select_file End cleared "c_narrower.pcx again"
select_file Up cleared "b_wide.pcx again"
select_file Up shown "a_picture.pcx again"
xdotool key Escape
wait_gone '^Load PCX file$' || fail "the dialog did not close"
quit_through_menu
echo PASS
