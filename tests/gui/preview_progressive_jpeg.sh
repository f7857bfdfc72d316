# Image > Load > Load JPG with "Preview images" on: selecting a progressive JPEG of 8192 by 8192 pixels (the
# library's simple progression, every component at full resolution, as ImageMagick writes it) shows its preview for
# about the processor time and the memory a small picture's takes, not seconds and hundreds of megabytes; the small
# picture selected before and after shows its preview too, and the dialog closes with Esc.
source "$(dirname "$0")/gui_lib.sh"
# Both pictures run from red at the top to blue at the bottom.
convert -size 64x48 gradient:'#d04020'-'#2060c0' -quality 90 a_small.jpg
convert -size 8192x8192 gradient:'#d04020'-'#2060c0' -interlace JPEG -sampling-factor 1x1 -quality 90 \
  b_progressive.jpg
made=$(identify -format '%w %h %[interlace] %[jpeg:sampling-factor]' b_progressive.jpg)
[ "$made" = "8192 8192 JPEG 1x1,1x1,1x1" ] || fail "the progressive picture was made as $made"
# The dialog opens in this folder, which a script sets as the pictures' default folder.
printf 'Dalve Script File\n\nDefaultDirJPG %s/\n' "$work" > folder.scr
start_program folder.scr
wait_started
main=$(wait_window '^Dalvenor$') || fail "no main window"
keys_to "$main" alt+i  # the Image menu
menu_level 1 >/dev/null || fail "the Image menu did not open"
xdotool key --delay 300 Right  # its Load submenu
menu_level 2 >/dev/null || fail "the Image menu's Load submenu did not open"
xdotool key j  # Load JPG
dlg=$(wait_window '^Load JPEG file$') || fail "Image > Load > Load JPG opened no file dialog"

# The dialog as it is on the screen now, kept beside the work folder: a file made in the folder the dialog shows
# would have the dialog list the folder again, which takes processor time of its own.
pane="${work%/}.pane.png"
look() {
  import -window "$dlg" "$pane" 2>/dev/null
}
# Pixels of the dialog of the colour $1, or within $2 of it.
pixels_near() {
  convert "$pane" -fuzz "${2:-0}" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:round(mean*w*h)]' info:
}
# 0 when the preview shows the picture: the preview area's grey is gone, and the picture's red top and blue bottom
# are there.
preview_shown() {
  local grey red blue
  look
  grey=$(pixels_near '#C0C0C0')
  red=$(pixels_near '#d04020' 8%)
  blue=$(pixels_near '#2060c0' 8%)
  seen="$grey grey, $red red and $blue blue pixels"
  [ "$grey" -lt 2000 ] 2>/dev/null && [ "$red" -ge 100 ] 2>/dev/null && [ "$blue" -ge 100 ] 2>/dev/null
}
# The program's peak memory so far, in kilobytes.
peak_kb() {
  awk '/^VmHWM:/ {print $2}' "/proc/$app_pid/status"
}
# Selects the next file of the list with the key $1 and waits until the program has taken it and shows the preview
# of the file $2; ticks and peak are the processor time (in ticks of 10 ms) and the rise of the program's peak memory
# (in kB) the selection took.
select_file() {
  local key="$1" name="$2"
  ticks=$(program_ticks)
  peak=$(peak_kb)
  xdotool key "$key"
  wait_idle "after $name was selected"
  ticks=$(($(program_ticks) - ticks))
  peak=$(($(peak_kb) - peak))
  echo "$name: $ticks ticks of processor time, the peak memory $peak kB higher"
  poll "$wait_limit" preview_shown || fail "no preview of $name ($seen)"
}
# The dialog selects the first file, the small picture, once it has listed the folder.
poll "$wait_limit" preview_shown || fail "no preview of a_small.jpg, the file selected first ($seen)"
wait_idle "while the file dialog listed the folder"
focus_window "$dlg"
select_file Down b_progressive.jpg
screenshot preview_progressive
progressive_ticks=$ticks progressive_peak=$peak
select_file Home a_small.jpg
small_ticks=$ticks small_peak=$peak
# The progressive picture costs at most 32 MB of peak memory and 1 s of processor time more than the small one: its
# preview itself takes well under 0.3 s (bench/preview_bench.cpp), and the rest leaves room for a busy machine and the
# sanitizers, far below the seconds a whole decoding takes.
[ "$progressive_ticks" -le $((small_ticks + 100)) ] ||
  fail "the progressive picture took $progressive_ticks ticks of processor time, the small one $small_ticks"
[ "$progressive_peak" -le $((small_peak + 32768)) ] ||
  fail "the progressive picture raised the peak memory by $progressive_peak kB, the small one by $small_peak kB"
# Again: each answers as the first time.
select_file End "b_progressive.jpg again"
[ "$ticks" -le $((small_ticks + 100)) ] || fail "the progressive picture took $ticks ticks of processor time again"
xdotool key Escape
wait_gone '^Load JPEG file$' || fail "the dialog did not close"
quit_through_menu
echo PASS
