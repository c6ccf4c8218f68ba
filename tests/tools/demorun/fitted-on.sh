#!/usr/bin/env bash
# The demo run for one minute under the window manager WM (mutter, kwin, ...) with Chromium in a
# window a little too short for the game and wider than the page: Spinwright fits the window to
# the game and plays, every click lands in the game, and its click guard refuses none.
# Under mutter and KWin, Chromium draws its own frame and an invisible shadow band around it, so
# the part of the window that shows is 32 columns and 42 rows smaller than the window.
#
#   tests/tools/demorun/fitted-on.sh WM OUT_DIR   (the build folder from SPW_BUILD_DIR)
set -uo pipefail
cd "$(dirname "$0")/../../.."
wm=${1:?usage: fitted-on.sh WM OUT_DIR}
out=${2:?usage: fitted-on.sh WM OUT_DIR}

scripts/run --demo --wm "$wm" --window 900x660 --minutes 1 --monitor-seconds 3 --out "$out"
status=$?
summary=$out/summary.txt
[[ -s $summary ]] || { echo "FAIL: no summary in $out" >&2; exit 1; }

source tests/tools/demorun/summary-checks.sh
hidden_start=$(value game-area-hidden-start)
hidden_end=$(value game-area-hidden-end)
start_rows=$(sed -n 's/^[0-9]* columns, \([0-9]*\) rows$/\1/p' <<<"$hidden_start")

check "the run ended well (status $status)" '[[ $status -eq 0 ]]'
check "spins played ($(value spins))" '[[ $(value spins) =~ ^[0-9]+$ && $(value spins) -gt 0 ]]'
check "no click outside the game ($(value clicks-outside-game))" \
  '[[ $(value clicks-outside-game) == 0 ]]'
check "no click refused by the guard ($(value clicks-refused-by-guard))" \
  '[[ $(value clicks-refused-by-guard) == 0 ]]'
check "part of the game out of view at the start ($hidden_start)" \
  '[[ -n $start_rows && $start_rows -gt 0 ]]'
check "the whole game in view at the end ($hidden_end)" '[[ $hidden_end == "0 columns, 0 rows" ]]'
[[ $failed -eq 0 ]] || { echo "--- summary"; cat "$summary"; } >&2
exit "$failed"
