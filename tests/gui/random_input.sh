# Random input to the whole desktop program for a set time: the seeded driver random_input.py clicks, drags,
# types and closes windows of dalvenor running in a scratch folder of its own, and fails on a crash, a hang, a
# sanitizer report or a given file lost. RANDOM_INPUT_SECONDS and RANDOM_INPUT_SEED choose the run.
# The paths may be given relative to the folder the script is started in.
set -- "$(realpath "$1")" "$(realpath "$2")" "$(realpath -m "$3")"
source "$(dirname "$0")/gui_lib.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is missing"; exit 77; }
exec python3 "$source_dir/tests/gui/random_input.py" --program "$program" --source "$source_dir" --work "$work"
