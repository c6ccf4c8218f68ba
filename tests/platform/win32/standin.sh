# What the win32 tier's scripts share, sourced with the stand-in browser's path in $standin: the
# Wine runner ($run), a scratch folder ($work, removed at the end), and the stand-in started under
# Wine and stopped by its process id. Needs DISPLAY (an X server without a window manager, as
# scripts/test provides).
run=$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/wine-run
[[ -n ${DISPLAY:-} ]] || { echo "$(basename "$0"): no DISPLAY: run under scripts/with-desktop --no-wm" >&2; exit 1; }
work=$(mktemp -d)
standin_pid=
stop_standin() {
  if [[ -n $standin_pid ]]; then
    kill "$standin_pid" 2>/dev/null || true
    wait "$standin_pid" 2>/dev/null || true
  fi
  standin_pid=
}
trap 'stop_standin; rm -rf "$work"' EXIT

# start_standin [stand-in arguments...]: starts it with its report in $work/report.txt (written at
# the start and after every button release) and waits for the report.
start_standin() {
  "$run" "$standin" "$@" --report "$work/report.txt" &
  standin_pid=$!
  for _ in $(seq 100); do [[ -s $work/report.txt ]] && return 0; sleep 0.1; done
  echo "FAILED: the stand-in browser did not start"
  exit 1
}
