#!/usr/bin/env bash
# The whole program under Wine, as a user runs it (DISPLAY: an X server without a window manager,
# as scripts/test provides): spinwright.exe beside the stand-in browser, its options saved from
# the options dialog, AutoPlay clicked with the mouse, a while of play, and the end through the
# tray menu's Exit.
#   program-minute.sh STANDIN.exe SPINWRIGHT.exe SECONDS
# Passes when the game was played (spins), every click the program sent reached the page and was
# counted by the game, the click guard refused none, the program ended with status 0, and the
# settings file and the rank picture were written beside it.
set -euo pipefail
standin=$1 program=$2 seconds=$3
source "$(dirname "$0")/../../platform/win32/standin.sh"
run=$(cd "$(dirname "$run")" && pwd)/wine-run
fail() {
  echo "FAILED: $*"
  [[ -s $work/stderr.txt ]] && { echo "the program's standard error:"; tr -d '\r' <"$work/stderr.txt" | sed 's/^/  /'; }
  exit 1
}
field() { awk -v k="$1" '$1 == k {print $2}' "$work/report.txt"; }

# Wine windows are X windows, named by their titles; the program's own have its exe's name as
# their X class.
# (xdotool answers 1 when it finds none.)
visible_window() { { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -1; }
# The program's visible window without a title: an open menu.
open_menu() {
  local w
  for w in $(xdotool search --onlyvisible --class '^spinwright\.exe$' 2>/dev/null || true); do
    [[ -z $(xdotool getwindowname "$w" 2>/dev/null) ]] && { echo "$w"; return 0; }
  done
  return 1
}
wait_for_window() {
  local found
  for _ in $(seq 200); do
    found=$(visible_window "$1")
    [[ -n $found ]] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
click() { xdotool mousemove "$1" "$2" click "${3:-1}"; }

# A copy in a folder of its own, which it may write and which is no installed copy: its settings
# and rank picture are kept beside it. The settings ask for the fastest play and the tray.
folder=$work/program
mkdir -p "$folder"
cp "$program" "$(dirname "$program")/Corvell.wav" "$folder/"
printf '[SPEED]\r\nPlaySpeed:=1\r\n[GENERAL]\r\nMinimizeToTray:=1\r\n' >"$folder/Corvell.ini"
# An earlier run's rank picture, 62 x 16 pixels of grey, dated long ago: the end writes it back.
python3 - "$folder/rank.bmp" <<'PICTURE'
import struct, sys
width, height = 62, 16
row = (width * 3 + 3) // 4 * 4
pixels = (bytes([0x30] * width * 3) + bytes(row - width * 3)) * height
header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(pixels), 0, 0, 54, 40, width, height,
                     1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + pixels)
PICTURE
touch -d '2001-09-09 01:46:40' "$folder/rank.bmp"

start_standin --seed 3 --at 250,10 --seconds $((seconds + 120))
cd "$folder"
"$run" ./spinwright.exe >"$work/stdout.txt" 2>"$work/stderr.txt" &
program_pid=$!
cd - >/dev/null
stop_program() {
  if [[ -n $program_pid ]]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  program_pid=
}
trap 'stop_program; stop_standin; rm -rf "$work"' EXIT

main=$(wait_for_window '^Spinwright 1\.1$') || fail "the program's window did not show"
eval "$(xdotool getwindowgeometry --shell "$main")"
# Without a window manager the X window holds the menu bar and the client area, the skin's
# 227 x 328 pixels at its bottom.
left=$X top=$Y client_top=$((Y + HEIGHT - 328))

# Options > Program options, then OK (Enter, once a click on the dialog's empty corner has given
# it the keyboard): the settings file is written whole.
click $((left + 15)) $((top + 9))
sleep 0.5
click $((left + 25)) $((top + 28))
dialog=$(wait_for_window '^Program options$') || fail "Program options did not open"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click $((X + WIDTH - 6)) $((Y + HEIGHT - 6))
sleep 0.3
xdotool key Return
for _ in $(seq 50); do grep -q 'AlwaysHint:' "$folder/Corvell.ini" && break; sleep 0.1; done
grep -q 'AlwaysHint:' "$folder/Corvell.ini" || fail "OK in Program options did not write the settings"
grep -q 'PlaySpeed:=1' "$folder/Corvell.ini" || fail "the saved settings lost the play speed"

# The monitoring finds the game within its first ticks; then AutoPlay, clicked as a user would.
sleep 3
click $((left + 118 + 49)) $((client_top + 236 + 17))
for _ in $(seq 150); do [[ $(field presses) -gt 0 ]] && break; sleep 0.1; done
[[ $(field presses) -gt 0 ]] || fail "AutoPlay played nothing within 15 s"
sleep "$seconds"

# AutoPlay again stops the play. Minimise (the window menu's Minimize: Alt+Space, then n) hides
# the window in the tray; a right click on the tray icon opens the tray menu, whose last item is
# Exit.
click $((left + 118 + 49)) $((client_top + 236 + 17))
sleep 1
xdotool key alt+space
sleep 1.5
xdotool key n
tray=
for _ in $(seq 50); do
  tray=$(visible_window '^Wine System Tray$')
  [[ -n $tray && -z $(visible_window '^Spinwright 1\.1$') ]] && break
  sleep 0.1
done
[[ -n $tray ]] || fail "minimising did not put the icon in the tray"
[[ -z $(visible_window '^Spinwright 1\.1$') ]] || fail "the window stayed on the screen"
eval "$(xdotool getwindowgeometry --shell "$tray")"
click $((X + 10)) $((Y + 10)) 3
menu=
for _ in $(seq 50); do
  menu=$(open_menu) && break
  sleep 0.1
done
[[ -n $menu ]] || fail "the tray menu did not open"
eval "$(xdotool getwindowgeometry --shell "$menu")"
click $((X + 20)) $((Y + HEIGHT - 10))
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after Exit"
status=0
wait "$program_pid" || status=$?
program_pid=
stop_standin

echo "the stand-in browser received:"
sed 's/^/  /' "$work/report.txt"
refused=$(tr -d '\r' <"$work/stderr.txt" | grep -c '^spinwright: click refused' || true)
((status == 0)) || fail "spinwright.exe ended with status $status"
((refused == 0)) || fail "the click guard refused $refused clicks"
[[ $(field spins) -gt 0 ]] || fail "no spin"
[[ $(field presses) == "$(field clicks)" && $(field clicks) == "$(field counted)" ]] ||
  fail "the page received $(field presses) presses, clicked $(field clicks), counted $(field counted)"
[[ $(stat -c %Y "$folder/rank.bmp") -gt 1000000000 ]] || fail "rank.bmp was not written back"
[[ $(head -c 2 "$folder/rank.bmp") == BM ]] || fail "rank.bmp is no BMP file"
echo "program-minute passed: $(field spins) spins, $(field clicks) clicks, every one counted by the game"
