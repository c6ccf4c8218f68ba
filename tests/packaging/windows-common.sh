# What the installer's and the zip's tests share, sourced with $SPW_WINEPREFIX naming the test's
# own Wine prefix: the prefix made afresh, the Wine runner ($run), a scratch folder ($work), the
# prefix's user folders, and the program run until its window shows and closed as the user would.
# Needs DISPLAY (an X server without a window manager, as scripts/test gives the win32 tier).
run=$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine-run
fail() { echo "FAILED: $*"; exit 1; }
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under scripts/with-desktop --no-wm"
[[ -n ${SPW_WINEPREFIX:-} ]] || fail "SPW_WINEPREFIX is not set"
command -v xdotool >/dev/null || fail "xdotool is missing"
work=$(mktemp -d)
program_pid=
finish() {
  if [[ -n $program_pid ]]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  # This prefix's Wine server and its programs, and only those.
  WINEPREFIX=$SPW_WINEPREFIX wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# A fresh prefix: nothing of an earlier run is left in its registry, menus or user folders. Wine's
# own background programs start here with their output going nowhere, so that they never hold
# the test's output open.
rm -rf "$SPW_WINEPREFIX" "$SPW_WINEPREFIX.lock"
"$run" wineboot.exe </dev/null >/dev/null 2>&1 || true

# wine_folder WINDOWS_PATH: the path as a Linux path.
wine_folder() { WINEPREFIX=$SPW_WINEPREFIX WINEDEBUG=-all winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# wine_variable NAME: an environment variable of Wine's, e.g. APPDATA.
wine_variable() { "$run" cmd.exe /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
windows_localappdata=$(wine_variable LOCALAPPDATA)
appdata=$(wine_folder "$(wine_variable APPDATA)")
localappdata=$(wine_folder "$windows_localappdata")
[[ -d $appdata && -d $localappdata ]] || fail "no APPDATA or LOCALAPPDATA in the prefix: '$appdata' '$localappdata'"

# seed_rank_picture FILE: a 2 x 2 24-bit BMP, dated long ago, that the program reads at start and
# writes back when it ends (so a run that wrote it leaves it newer than $work/before-run).
seed_rank_picture() {
  mkdir -p "$(dirname "$1")"
  printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00' >"$1"
  printf '\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00' >>"$1"
  printf '\x00\x00\x00\x00\x10\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00' >>"$1"
  printf '\x00\x00\x00\x00\x00\x00\x00\x00' >>"$1"
  printf '\x00\x00\xff\x00\xff\x00\x00\x00\xff\x00\x00\xff\xff\xff\x00\x00' >>"$1"
  touch -d '2001-01-01' "$1"
  touch "$work/before-run"
}

# run_program EXE: starts it, waits for its window on the display, closes it as its close box
# does (WM_CLOSE, sent by Wine's taskkill) and requires exit status 0.
run_program() {
  local exe=$1 window= status=0
  "$run" "$exe" </dev/null >"$work/program.log" 2>&1 &
  program_pid=$!
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Spinwright' 2>/dev/null | head -n 1) && [[ -n $window ]] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $window ]] || { cat "$work/program.log"; fail "no window of $exe appeared"; }
  echo "the window: $(xdotool getwindowname "$window")"
  "$run" taskkill.exe /im spinwright.exe </dev/null >/dev/null 2>&1 || fail "taskkill found no spinwright.exe"
  for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end when its window was closed"
  wait "$program_pid" || status=$?
  program_pid=
  ((status == 0)) || { cat "$work/program.log"; fail "the program ended with status $status"; }
}

# check_guide DOCS_FOLDER: the user's guide is there with every picture it shows.
check_guide() {
  [[ -s $1/guide.html ]] || fail "no user's guide in $1"
  local picture
  for picture in $(grep -o 'src="[^"]*"' "$1/guide.html" | sed 's/src="//; s/"$//' | sort -u); do
    [[ -s $1/$picture ]] || fail "the guide's picture $picture is not in $1"
  done
}
