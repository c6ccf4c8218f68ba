#!/usr/bin/env bash
# The Win32 window's tests with the Qt window's pictures of the same state (DISPLAY: an X server
# without a window manager, as scripts/test provides):
#   window-test.sh WINDOWSHOT TEST.exe [gtest arguments...]
# WINDOWSHOT is the Linux build's spinwright-windowshot. SPW_WINDOW_PICTURES_OUT, when set, keeps
# the Win32 window's own pictures there.
set -euo pipefail
windowshot=$1 test=$2
shift 2
run=$(cd "$(dirname "$0")/../../../scripts/lib" && pwd)/wine-run
[[ -x $windowshot ]] || { echo "FAILED: no $windowshot: build the Linux build first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$windowshot" "$work" 2>/dev/null
export SPW_QT_WINDOW_PICTURES="Z:${work//\//\\}"
if [[ -n ${SPW_WINDOW_PICTURES_OUT:-} ]]; then
  cp "$work"/*.png "$SPW_WINDOW_PICTURES_OUT"/
  SPW_WINDOW_PICTURES_OUT="Z:${SPW_WINDOW_PICTURES_OUT//\//\\}"
fi
exec "$run" "$test" "$@"
