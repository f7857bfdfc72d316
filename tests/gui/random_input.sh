# Random input to the whole desktop program for a set time: the seeded driver random_input.py clicks, drags,
# types and closes windows of dalvenor running in a scratch folder of its own, and fails on a crash, a hang, a
# sanitizer report or a given file lost. RANDOM_INPUT_SECONDS and RANDOM_INPUT_SEED choose the run; arguments
# after the first three go to the driver (--replay EVENTS_LOG sends a run's events again).
# The paths may be given relative to the folder the script is started in.
extra=("${@:4}")
# The log to replay is read from a copy: it may lie in the work folder, which is emptied first.
for i in "${!extra[@]}"; do
  if [ "${extra[$i]}" = --replay ] && [ -n "${extra[$((i + 1))]:-}" ]; then
    copy=$(mktemp)
    cp "${extra[$((i + 1))]}" "$copy" || exit 1
    extra[$((i + 1))]=$copy
  fi
done
set -- "$(realpath "$1")" "$(realpath "$2")" "$(realpath -m "$3")"
source "$(dirname "$0")/gui_lib.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is missing"; exit 77; }
exec python3 "$source_dir/tests/gui/random_input.py" --program "$program" --source "$source_dir" --work "$work" \
  "${extra[@]}"
