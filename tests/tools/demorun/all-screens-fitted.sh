#!/usr/bin/env bash
# The demo run with Chromium in a window too short for the game: Spinwright fits the window to the
# game and plays until the game has shown all ten screens, within ten minutes, with no click
# outside the game.
# The window is just wide enough for the game's page, so that the portal's home icon lies in the
# strip along the window's right edge where the program looks for it before it fits the window.
# The game starts with a refill due and a seed whose first bonuses open all three collecting
# screens, so that every screen comes within a few minutes.
#
#   tests/tools/demorun/all-screens-fitted.sh OUT_DIR   (the build folder from SPW_BUILD_DIR)
set -uo pipefail
cd "$(dirname "$0")/../../.."
out=${1:?usage: all-screens-fitted.sh OUT_DIR}

scripts/run --demo --browser chromium --window 860x600 --game 'refill=1&seed=588' \
  --until-all-screens --minutes 10 --monitor-seconds 3 --play-speed 1 --out "$out"
status=$?
summary=$out/summary.txt
[[ -s $summary ]] || { echo "FAIL: no summary in $out" >&2; exit 1; }

source tests/tools/demorun/summary-checks.sh
screens=$(value screens-seen | tr -d ' ' | tr ',' '\n' | sort -n | tr '\n' ' ')
hidden_start=$(value game-area-hidden-start)
hidden_end=$(value game-area-hidden-end)
start_rows=$(sed -n 's/^[0-9]* columns, \([0-9]*\) rows$/\1/p' <<<"$hidden_start")

check "the run ended well (status $status)" '[[ $status -eq 0 ]]'
check "all ten screens seen (seen: $screens)" '[[ $screens == "1 2 3 4 5 6 7 8 9 10 " ]]'
check "within ten minutes of play ($(value all-screens-seen-after-seconds) s)" \
  '[[ -n $(value all-screens-seen-after-seconds) ]]'
check "spins played ($(value spins))" '[[ $(value spins) =~ ^[0-9]+$ && $(value spins) -gt 0 ]]'
check "no click outside the game ($(value clicks-outside-game))" \
  '[[ $(value clicks-outside-game) == 0 ]]'
check "part of the game out of view at the start ($hidden_start)" \
  '[[ -n $start_rows && $start_rows -gt 0 ]]'
check "the whole game in view at the end ($hidden_end)" '[[ $hidden_end == "0 columns, 0 rows" ]]'
[[ $failed -eq 0 ]] || { echo "--- summary"; cat "$summary"; } >&2
exit "$failed"
