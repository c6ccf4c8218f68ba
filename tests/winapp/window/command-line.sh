#!/usr/bin/env bash
# spinwright.exe's command line under Wine, as the Linux program answers it: --version and --help
# on standard output with status 0, a bad command line refused on standard error with status 2,
# and none of them opening a window (no display is needed).
#   command-line.sh SPINWRIGHT.exe
set -euo pipefail
program=$1
run=$(cd "$(dirname "$0")/../../../scripts/lib" && pwd)/wine-run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# answer EXPECTED_STATUS ARGUMENTS...: runs the program, its streams in $work/out and $work/err.
answer() {
  local expected=$1 status=0
  shift
  env -u DISPLAY "$run" "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
  tr -d '\r' <"$work/out" >"$work/out.txt"
  tr -d '\r' <"$work/err" >"$work/err.txt"
  ((status == expected)) || fail "spinwright $* ended with $status, not $expected: $(cat "$work/err.txt")"
}

answer 0 --version
[[ $(cat "$work/out.txt") == "spinwright 1.1" ]] || fail "--version said: $(cat "$work/out.txt")"
answer 0 --help
grep -q '^Usage: spinwright \[--bitmaps DIR\]$' "$work/out.txt" || fail "--help: $(head -3 "$work/out.txt")"
grep -q "This copy's folder:" "$work/out.txt" || fail "--help names no settings folder"
answer 2 --frob
[[ $(cat "$work/err.txt") == "spinwright: unknown option --frob (spinwright --help lists the options)" ]] ||
  fail "--frob: $(cat "$work/err.txt")"
[[ ! -s $work/out.txt ]] || fail "a refusal wrote to standard output"
answer 2 --bitmaps
[[ $(cat "$work/err.txt") == "spinwright: --bitmaps needs the folder of a template pack" ]] ||
  fail "--bitmaps: $(cat "$work/err.txt")"
echo "command-line passed"
