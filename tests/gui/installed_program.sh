# The program installed with "cmake --install" into a scratch prefix, and moved from there, runs as built: its
# desktop module comes from lib/dalvenor, Help > Contents hands the installed help page (with the pictures it shows
# beside it) to the desktop's opener, and Quality > Low runs the installed preset, whose pixel dithering of 0 the
# Image panel then shows. Without its data files the installed program says the help page is missing.
source "$(dirname "$0")/gui_lib.sh"
build="${DALVENOR_BUILD_DIR:-$(dirname "$(dirname "$program")")}"
"${DALVENOR_CMAKE:-cmake}" --install "$build" --prefix "$work/staged" >install.log 2>&1 ||
  fail "cmake --install failed: $(tail -5 install.log)"
prefix="$work/moved prefix"
mv "$work/staged" "$prefix"
program="$prefix/${DALVENOR_INSTALL_BINDIR:-bin}/dalvenor"
data="$prefix/${DALVENOR_INSTALL_DATADIR:-share/dalvenor}"
[ -x "$program" ] || fail "no installed program $program"
[ -f "$prefix/${DALVENOR_INSTALL_MODULEDIR:-lib/dalvenor}/dalvenor_desktop.so" ] || fail "the desktop module is not installed"
[ -e "$(dirname "$program")/dalvenor_desktop.so" ] && fail "the desktop module lies beside the program, not in its own folder"

# The desktop's opener: notes the page it was given and ends with success, as a viewer that shows it.
mkdir -p "$work/opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"
export PATH="$work/opener:$PATH"

# The pixel dithering field of the Image panel as shown, waiting up to $2 seconds for it to read $1; what it reads.
dithering_shown() {
  local want="$1" end=$((SECONDS + $2)) image shown=""
  while :; do
    image=$(wait_window '^Image$' 10) || fail "no Image panel"
    import -window "$image" image_panel.png 2>/dev/null
    shown=$(python3 "$source_dir/tests/gui/read_field.py" image_panel.png 222 208 6)
    [ "$shown" = "$want" ] && break
    [ $SECONDS -lt $end ] || break
    sleep 0.5
  done
  echo "$shown"
}

# Opens the main window's menu by its Alt key $1 and chooses its first item.
first_menu_item() {
  local main
  main=$(wait_window '^Dalvenor$' 10) || fail "no main window"
  keys_to "$main" "$1"
  open_menu_window >/dev/null || fail "the menu of $1 did not open"
  xdotool key Return
}

# Waits up to $1 seconds for the opener to be given a page; fails at once when a message comes instead.
wait_opened() {
  local end=$((SECONDS + $1)) box
  while [ ! -s "$work/opened" ]; do
    if box=$(wait_question 1); then
      screenshot help_message
      fail "Help > Contents brought a message instead of the help page (stderr: $(tail -3 program.err))"
    fi
    [ $SECONDS -lt $end ] || fail "the help page was never handed to the opener"
  done
}

start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish (stderr: $(tail -3 program.err))"
main=$(wait_window '^Dalvenor$' 10) || fail "no main window"

# ---- Help > Contents: the installed page, with its pictures beside it. ----
rm -f "$work/opened"
first_menu_item alt+h
wait_opened 30
page=$(head -1 "$work/opened")
[ "$page" = "$data/README.md" ] || fail "the opener was given \"$page\", not the installed help page"
cmp -s "$page" "$source_dir/README.md" || fail "the installed help page is not the README"
for picture in $(grep -o '](docs/pictures/[^)]*)' "$page" | sed 's/^](//; s/)$//'); do
  [ -f "$data/$picture" ] || fail "the help page shows $picture, which is not installed beside it"
done
wait_question 3 >/dev/null && fail "a message came though the help page was shown"

# ---- Quality > Low: the installed preset runs and the Image panel shows its pixel dithering. ----
click_tool 14
[ "$(dithering_shown 100 20)" = 100 ] || fail "the Image panel's pixel dithering does not read 100 at start"
first_menu_item alt+q
shown=$(dithering_shown 0 30)
screenshot after_quality_low
if wait_question 1 >/dev/null; then
  fail "Quality > Low brought a message (the preset was not found?)"
fi
[ "$shown" = 0 ] || fail "after Quality > Low the Image panel's pixel dithering reads \"$shown\", not 0"
quit_through_menu

# ---- Without its data files: Help > Contents says the page is missing, and nothing is opened. ----
mv "$data" "$prefix/share/elsewhere"
rm -f "$work/opened"
start_program
wait_window '^Camera$' 60 >/dev/null || fail "start-up did not finish without the data files"
first_menu_item alt+h
box=$(wait_question 30) || fail "no message that the help page is missing"
screenshot help_missing
[ -e "$work/opened" ] && fail "the opener was started though the help page is missing"
keys_to "$box" Return
wait_hidden "$box" || fail "the message did not close"
quit_through_menu
echo PASS
