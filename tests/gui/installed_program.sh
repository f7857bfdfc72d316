# The program installed with "cmake --install" into a scratch prefix, and moved from there, runs as built: its
# desktop module comes from lib/dalvenor, Help > Contents hands the installed help page (with the pictures it shows
# beside it, the program and the examples named where they were installed) to the desktop's opener, and Quality > Low
# runs the installed preset, whose pixel dithering of 0 the Image panel then shows. Without its data files the
# installed program says the help page is missing.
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

# Waits until the Image panel's pixel dithering field reads $1; else fails with the message $2.
expect_dithering() {
  local image
  image=$(wait_window '^Image$') || fail "no Image panel"
  wait_field "$2" "$image" 222 208 6 "$1"
}

# Opens the main window's menu by its Alt key $1 and chooses its first item, once the program is at rest.
first_menu_item() {
  local main
  main=$(wait_window '^Dalvenor$') || fail "no main window"
  wait_idle "before the menu $1 was opened"
  keys_to "$main" "$1"
  open_menu_window >/dev/null || fail "the menu of $1 did not open"
  xdotool key Return
}

# 0 once the opener was given a page; fails at once when a message comes instead.
page_opened() {
  if question_shown; then
    screenshot help_message
    fail "Help > Contents brought a message instead of the help page (stderr: $(tail -3 program.err))"
  fi
  seen="no page handed to the opener"
  [ -s "$work/opened" ]
}

start_program
wait_window '^Camera$' >/dev/null || fail "start-up did not finish (stderr: $(tail -3 program.err))"
main=$(wait_window '^Dalvenor$') || fail "no main window"

# ---- Help > Contents: the installed page, with its pictures beside it. ----
rm -f "$work/opened"
first_menu_item alt+h
wait_for "the help page was never handed to the opener" page_opened
page=$(head -1 "$work/opened")
[ "$page" = "$data/README.md" ] || fail "the opener was given \"$page\", not the installed help page"
# The README, with the program and the examples named where they were installed (the prefix before the move).
[ "$(wc -l <"$page")" = "$(wc -l <"$source_dir/README.md")" ] || fail "the installed help page is not the README"
grep -q 'build/frontend/dalvenor' "$page" && fail "the installed help page still names the program of the build tree"
grep -qF "$work/staged/bin/dalvenor -b $work/staged/share/dalvenor/examples/forest_close.scr" "$page" ||
  fail "the installed help page does not name the installed program and example"
for picture in $(grep -o '](docs/pictures/[^)]*)' "$page" | sed 's/^](//; s/)$//'); do
  [ -f "$data/$picture" ] || fail "the help page shows $picture, which is not installed beside it"
done
# The script language's reference the page links to lies where the link leads, beside the page.
grep -q '](docs/script_language.md)' "$page" || fail "the installed help page does not link the script reference"
[ -f "$data/docs/script_language.md" ] || fail "the help page links docs/script_language.md, which is not installed beside it"
grep -q '^# ' "$data/docs/script_language.md" || fail "the installed script reference is empty"
# Once the program is at rest again, no message has come after the page.
wait_idle "after the help page was handed over"
question_shown && fail "a message came though the help page was shown"

# ---- Quality > Low: the installed preset runs and the Image panel shows its pixel dithering. ----
click_tool 14
expect_dithering 100 "the Image panel's pixel dithering does not read 100 at start"
first_menu_item alt+q
# The preset either runs, and the field comes to read 0, or brings a message (the preset not found).
preset_ran() {
  if question_shown; then
    screenshot quality_message
    fail "Quality > Low brought a message (the preset was not found?) (stderr: $(tail -3 program.err))"
  fi
  field_reads "$(wait_window '^Image$')" 222 208 6 0
}
wait_for "after Quality > Low the Image panel's pixel dithering does not read 0" preset_ran
wait_idle "after Quality > Low"
screenshot after_quality_low
question_shown && fail "Quality > Low brought a message after its preset ran"
quit_through_menu

# ---- Without its data files: Help > Contents says the page is missing, and nothing is opened. ----
mv "$data" "$prefix/share/elsewhere"
rm -f "$work/opened"
start_program
wait_window '^Camera$' >/dev/null || fail "start-up did not finish without the data files"
first_menu_item alt+h
box=$(wait_question) || fail "no message that the help page is missing"
wait_idle "while the missing page's message was shown"
screenshot help_missing
[ -e "$work/opened" ] && fail "the opener was started though the help page is missing"
answer_box "$box" Return
quit_through_menu
echo PASS
