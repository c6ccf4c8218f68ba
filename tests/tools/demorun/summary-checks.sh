# shellcheck shell=bash
# Sourced by the demo-run test scripts here: reading the run's summary.txt (the file named by
# $summary) and checking it, one line "ok: ..." or "FAIL: ..." a check; $failed becomes 1 on the
# first failed one.
#
#   value NAME                    the value of the summary's line "NAME: value"
#   check DESCRIPTION CONDITION   CONDITION is evaluated (single-quoted, so that it reads the
#                                 variables as they are then)

failed=0
value() { sed -n "s/^$1: //p" "$summary"; }
check() { # description, condition
  if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1" >&2; failed=1; fi
}
