#!/usr/bin/env bash
# The core on the Win32 desktop playing the stand-in browser under Wine for a while of automatic
# play at play speed 1 (DISPLAY: an X server without a window manager, as scripts/test provides):
#   live-minute.sh STANDIN.exe LIVEPLAY.exe SECONDS
# Passes when the game was located and played (spins), every press the core sent reached the page
# and was clicked there, and the click guard refused none. The stand-in is stopped by its PID.
set -euo pipefail
standin=$1 liveplay=$2 seconds=$3
run=$(dirname "$0")/../../../scripts/lib/wine-run
[[ -n ${DISPLAY:-} ]] || { echo "live-minute: no DISPLAY: run under scripts/with-desktop --no-wm" >&2; exit 1; }
work=$(mktemp -d)
pid=
cleanup() {
  if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The stand-in ends itself well after the play; the report is rewritten after every release.
"$run" "$standin" --seed 3 --at 40,30 --seconds $((seconds + 60)) --report "$work/report.txt" &
pid=$!
for _ in $(seq 100); do [[ -s $work/report.txt ]] && break; sleep 0.1; done
[[ -s $work/report.txt ]] || { echo "FAILED: the stand-in browser did not start"; exit 1; }

status=0
"$run" "$liveplay" --seconds "$seconds" --play-speed 1 | tee "$work/play.txt" | tr -d '\r' || status=$?
kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
pid=
echo "the stand-in browser received:"
sed 's/^/  /' "$work/report.txt"

field() { awk -v k="$1" '$1 == k {print $2}' "$work/report.txt"; }
sent=$(tr -d '\r' <"$work/play.txt" | sed -n 's/.*presses sent \([0-9]*\).*/\1/p')
refused=$(tr -d '\r' <"$work/play.txt" | sed -n 's/.*refused by the guard \([0-9]*\).*/\1/p')
((status == 0)) || { echo "FAILED: spinwright-liveplay exited with $status"; exit 1; }
[[ $(field spins) -gt 0 ]] || { echo "FAILED: no spin"; exit 1; }
[[ -n $sent && $sent -gt 0 && $refused == 0 ]] || { echo "FAILED: presses sent '$sent', refused '$refused'"; exit 1; }
[[ $(field presses) == "$sent" && $(field clicks) == "$sent" && $(field counted) == "$sent" ]] ||
  { echo "FAILED: the core sent $sent presses; the page received $(field presses), clicked $(field clicks), counted $(field counted)"; exit 1; }
echo "live-minute passed: $(field spins) spins, $sent clicks, every one counted by the game"
