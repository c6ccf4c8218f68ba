#!/usr/bin/env bash
# spinwright-inspect.exe's desktop commands under Wine (DISPLAY: an X server without a window
# manager): `windows` marks the stand-in browser as the game's window, and `grab` writes the screen
# and that window at their sizes.
#   desktop-commands.sh STANDIN.exe INSPECT.exe
set -euo pipefail
standin=$1 inspect=$2
source "$(dirname "$0")/standin.sh"
fail() { echo "FAILED: $*"; exit 1; }

start_standin --at 70,50 --seconds 60

"$run" "$inspect" windows | tr -d '\r' >"$work/windows.txt"
cat "$work/windows.txt"
line=$(grep '^\* ' "$work/windows.txt") || fail "no window marked as the game's"
[[ $line == *'"Chrome_WidgetWin_1"  "Demo Slots | screen 9 | '*' - Chromium"  candidate' ]] ||
  fail "the game's window is not the stand-in browser: $line"
id=$(awk '{print $2}' <<<"$line")
read -r left top right bottom < <(awk '{print $3}' <<<"$line" | tr ',' ' ')
((left == 70 && top == 50)) || fail "the stand-in is not where it was put: $left,$top"

"$run" "$inspect" grab "$work/window.png" --window "$id" | tr -d '\r' | tee "$work/grab.txt"
grep -qx "$((right - left)) x $((bottom - top)) pixels of $left,$top,$right,$bottom written to .*" \
  "$work/grab.txt" || fail "the window's grab"
"$run" "$inspect" grab "$work/screen.png" | tr -d '\r' | tee "$work/screen.txt"
grep -q '^1280 x 1024 pixels of 0,0,1280,1024 written to ' "$work/screen.txt" || fail "the screen's grab"
[[ -s $work/window.png && -s $work/screen.png ]] || fail "no PNG written"
echo "desktop-commands passed"
