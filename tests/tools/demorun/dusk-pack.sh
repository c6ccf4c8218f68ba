#!/usr/bin/env bash
# The demo game in its dusk theme, which the program's own pictures do not find, played with a
# template pack cut from the dusk screenshots the way a user makes one (spinwright-inspect cut, as
# listed in tests/fixtures/screens/dusk/pack.txt): the pack is taken, and the demo run plays spins
# with every click inside the game.
#
#   tests/tools/demorun/dusk-pack.sh OUT_DIR   (the build folder from SPW_BUILD_DIR)
set -uo pipefail
cd "$(dirname "$0")/../../.."
out=${1:?usage: dusk-pack.sh OUT_DIR}
build=${SPW_BUILD_DIR:-build}
inspect=$build/tools/inspect/spinwright-inspect
shots=tests/fixtures/screens/dusk

pack=$out/pack
rm -rf "$pack"
mkdir -p "$out"
while read -r id screenshot how point; do
  [[ -z $id || $id == \#* ]] && continue
  "$inspect" cut "$shots/$screenshot" --id "$id" "--$how" "$point" --out "$pack" >/dev/null \
    || { echo "FAIL: cutting $id from $screenshot" >&2; exit 1; }
done <"$shots/pack.txt"
"$inspect" pack check "$pack" | tail -n 1
[[ ${PIPESTATUS[0]} -eq 0 ]] || { echo "FAIL: the pack was refused" >&2; exit 1; }

log=$out/run.log
scripts/run --demo --theme dusk --bitmaps "$pack" --minutes 1 --monitor-seconds 3 \
  --out "$out/demo-run" >"$log" 2>&1
status=$?
summary=$out/demo-run/summary.txt
[[ -s $summary ]] || { echo "FAIL: no summary"; cat "$log"; } >&2
[[ -s $summary ]] || exit 1

source tests/tools/demorun/summary-checks.sh
check "the run ended well (status $status)" '[[ $status -eq 0 ]]'
check "the program took the pack" \
  'grep -q "^scripts/run: pack .* taken: " "$log"'
check "the runner found the page by the pack's home icon" \
  '! grep -q "origin is unknown" "$summary"'
check "spins played ($(value spins))" '[[ $(value spins) =~ ^[0-9]+$ && $(value spins) -gt 0 ]]'
check "no click outside the game ($(value clicks-outside-game))" \
  '[[ $(value clicks-outside-game) == 0 ]]'
[[ $failed -eq 0 ]] || { echo "--- run"; cat "$log"; } >&2
exit "$failed"
