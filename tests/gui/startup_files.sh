# The desktop program runs no start-up file of the folder it is started in (a folder unpacked from elsewhere may
# carry a start-up script whose Spawn line runs any program): the start-up script of the user's configuration
# folder runs, else the one of the program's own folder.
source "$(dirname "$0")/gui_lib.sh"
header='Dalve Script File
  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,'
# A start-up script in folder $1 that makes the file $2 in the work folder when it runs.
startup_script() {
  mkdir -p "$1"
  printf '%s\nSpawn touch %s\n' "$header" "$work/$2" >"$1/STARTUP.SCR"
}
# 0 when the file $1 of the work folder is there.
made() {
  seen="no $1"
  [ -e "$work/$1" ]
}
# The program started through a link in a folder of its own, which is its program folder.
mkdir -p prog
ln -s "$program" prog/dalvenor
program="$work/prog/dalvenor"
startup_script "$work" from_start_folder
printf 'x' >STARTUP.D4S  # a start-up landscape that could not be read: its message would show were it loaded
startup_script "$XDG_CONFIG_HOME/dalvenor" from_config
startup_script "$work/prog" from_program_folder

# Starts the program and waits for the start-up script that makes the file $1; fails with $2 when it does not run,
# and when the start folder's start-up files ran or loaded.
start_expecting() {
  start_program
  wait_started
  poll "$wait_limit" made "$1" || fail "$2"
  wait_idle "after its start-up script"
  screenshot "started_$1"
  [ -e from_start_folder ] && fail "the start folder's start-up script ran"
  wait_question 3 >/dev/null && fail "a message came up at start-up: the start folder's start-up landscape was loaded"
}
start_expecting from_config "the configuration folder's start-up script did not run"
[ -e from_program_folder ] && fail "the program folder's start-up script ran before the configuration folder's"
quit_through_menu

rm "$XDG_CONFIG_HOME/dalvenor/STARTUP.SCR"
start_expecting from_program_folder "the program folder's start-up script did not run"
quit_through_menu
echo PASS
