#!/usr/bin/env bash
# The installer under Wine, in a fresh prefix: a silent install puts the files, the Start-menu
# entry and the "Apps & features" key in place; the installed program runs and keeps its rank
# picture in %APPDATA%\Spinwright; a silent uninstall removes everything but that folder.
#   windows-installer.sh SETUP.exe ICON_PICTURE.png
set -euo pipefail
setup=$1 icon_picture=$2
source "$(dirname "$0")/windows-common.sh"
[[ -f $setup ]] || fail "no installer $setup"

"$run" "$setup" /S </dev/null || fail "the silent install ended with status $?"
home=$localappdata/Programs/Spinwright
settings=$appdata/Spinwright
shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/Spinwright.lnk"

expected=(Corvell.wav LICENSE.txt README.txt Spinwright-installed.txt docs/guide.html
          spinwright-inspect.exe spinwright.exe uninstall.exe)
for file in "${expected[@]}"; do [[ -s $home/$file ]] || fail "not installed: $file"; done
check_guide "$home/docs"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Spinwright'
"$run" reg.exe query "$key" </dev/null 2>/dev/null | tr -d '\r' >"$work/key.txt" || fail "no key $key"
cat "$work/key.txt"
windows_home=$windows_localappdata'\Programs\Spinwright'
value() { sed -n "s/^ *$1 *REG_[A-Z]* *//p" "$work/key.txt"; }
declare -A want=(
  [DisplayName]=Spinwright [Publisher]='The Spinwright developers'
  [DisplayIcon]="$windows_home\\spinwright.exe,0" [InstallLocation]="$windows_home"
  [UninstallString]="\"$windows_home\\uninstall.exe\""
  [QuietUninstallString]="\"$windows_home\\uninstall.exe\" /S"
  [NoModify]=0x1 [NoRepair]=0x1
)
for name in "${!want[@]}"; do
  [[ $(value "$name") == "${want[$name]}" ]] || fail "$name is '$(value "$name")', not '${want[$name]}'"
done
[[ $(value DisplayVersion) =~ ^[0-9]+\.[0-9]+ ]] || fail "DisplayVersion '$(value DisplayVersion)'"
(($(value EstimatedSize) > 1024)) || fail "EstimatedSize $(value EstimatedSize) KiB"

[[ -f $shortcut ]] || fail "no Start-menu entry"
strings -a -el "$shortcut" >"$work/shortcut.txt"
grep -qxF "$windows_home\\spinwright.exe" <(strings -a "$shortcut") || fail "the entry does not start spinwright.exe"
# Its icon is the program's own, which the program holds (the largest picture as it is).
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }
grep -qF "$windows_home\\spinwright.exe" "$work/shortcut.txt" || fail "the entry's icon is not the program's"
hex "$home/spinwright.exe" | grep -qF "$(hex "$icon_picture")" ||
  fail "spinwright.exe does not hold the program's icon"

# The installed copy keeps its rank picture (and settings) in the per-user folder, not beside itself.
ls -R "$home" >"$work/installed-before.txt"
seed_rank_picture "$settings/rank.bmp"
run_program "$home/spinwright.exe"
[[ $settings/rank.bmp -nt $work/before-run ]] || fail "the run did not write $settings/rank.bmp"
ls -R "$home" | diff "$work/installed-before.txt" - || fail "the run wrote into the installed folder"

# Uninstalling as "Apps & features" does: the quiet command from the key. The uninstaller copies
# itself away and ends before its copy has removed the folder.
quiet=$(value QuietUninstallString)
uninstaller=${quiet%\" /S}
"$run" "${uninstaller#\"}" /S </dev/null || fail "the silent uninstall ended with status $?"
for _ in $(seq 150); do [[ -e $home ]] || break; sleep 0.2; done
[[ ! -e $home ]] || { ls -R "$home"; fail "the installed folder is still there"; }
[[ ! -e $shortcut ]] || fail "the Start-menu entry is still there"
if "$run" reg.exe query "$key" </dev/null >/dev/null 2>&1; then fail "the key $key is still there"; fi
[[ $(ls -A "$settings") == rank.bmp ]] || fail "the settings folder holds '$(ls -A "$settings")'"
echo "windows-installer passed"
