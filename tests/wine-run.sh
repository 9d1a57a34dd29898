#!/bin/sh
# Runs a Windows test program under Wine (the first argument) with its output
# going through files, shown once the program has ended. A process that Wine
# starts on the way (a service, say) inherits the test's output and can
# outlive it: on a pipe, ctest would wait for it until the test's time is up.
# Usage: wine-run.sh WINE PROGRAM [ARGUMENTS...]
wine=$1
shift
out=$(mktemp) || exit 1
err=$(mktemp) || exit 1
"$wine" "$@" >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
# A program that Wine could not start, or that ended before its first
# output reached the file, leaves nothing else to go by.
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine-run.sh: $1 ended with exit code $status and no output" >&2
fi
rm -f "$out" "$err"
exit "$status"
