#!/usr/bin/env bash
# The portable zip: it holds the program's files in one folder, and the program unpacked from it
# keeps its rank picture (and settings) beside itself, none in %APPDATA%\Spinwright.
#   windows-zip.sh ZIP
set -euo pipefail
zipfile=$1
source "$(dirname "$0")/windows-common.sh"
[[ -f $zipfile ]] || fail "no zip $zipfile"

unzip -Z1 "$zipfile" | sort >"$work/listing.txt"
for file in Corvell.wav LICENSE.txt README.txt docs/guide.html spinwright-inspect.exe spinwright.exe; do
  grep -qx "Spinwright/$file" "$work/listing.txt" || fail "the zip lacks Spinwright/$file"
done
grep -v '^Spinwright/' "$work/listing.txt" && fail "the zip holds files outside its folder Spinwright/"
grep -qi 'installed' "$work/listing.txt" && fail "the zip holds the installer's marker"

unzip -q "$zipfile" -d "$work/unpacked"
home=$work/unpacked/Spinwright
check_guide "$home/docs"
seed_rank_picture "$home/rank.bmp"
run_program "$home/spinwright.exe"
[[ $home/rank.bmp -nt $work/before-run ]] || fail "the run did not write rank.bmp beside the program"
[[ ! -e $appdata/Spinwright ]] || fail "the unpacked copy wrote $appdata/Spinwright: $(ls -A "$appdata/Spinwright")"
echo "windows-zip passed"
