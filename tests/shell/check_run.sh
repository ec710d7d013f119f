#!/bin/sh
# Runs the shell as a user would and checks how it ended:
#   check_run.sh zero|nonzero PATTERN PROGRAM ARGS...
# passes when the exit status is as said and the output (stdout and stderr
# together) has a line matching the extended regular expression PATTERN, or,
# for "!PATTERN", has none.
want="$1"; pattern="$2"; shift 2
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
echo "exit status $rc"
case "$want" in
  zero) [ "$rc" -eq 0 ] || { echo "FAIL: wanted exit status 0"; exit 1; } ;;
  nonzero) [ "$rc" -ne 0 ] || { echo "FAIL: wanted a non-zero exit status"; exit 1; } ;;
  *) echo "FAIL: unknown status '$want'"; exit 1 ;;
esac
case "$pattern" in
  !*) ! printf '%s\n' "$out" | grep -Eq -- "${pattern#!}" || { echo "FAIL: a line matches: ${pattern#!}"; exit 1; } ;;
  *) printf '%s\n' "$out" | grep -Eq -- "$pattern" || { echo "FAIL: no line matches: $pattern"; exit 1; } ;;
esac
