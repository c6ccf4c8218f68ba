#!/usr/bin/env bash
# The core on the Win32 desktop playing the stand-in browser under Wine for a while of automatic
# play at play speed 1 (DISPLAY: an X server without a window manager, as scripts/test provides):
#   live-minute.sh STANDIN.exe LIVEPLAY.exe SECONDS
# Passes when the game was located and played (spins), every press the core sent reached the page
# and was clicked there, and the click guard refused none.
set -euo pipefail
standin=$1 liveplay=$2 seconds=$3
source "$(dirname "$0")/standin.sh"

# The stand-in ends itself well after the play.
start_standin --seed 3 --at 40,30 --seconds $((seconds + 60))

status=0
"$run" "$liveplay" --seconds "$seconds" --play-speed 1 | tee "$work/play.txt" | tr -d '\r' || status=$?
stop_standin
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
