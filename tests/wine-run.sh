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
run() {
  "$wine" "$@" >"$out" 2>"$err"
  status=$?
}
run "$@"
# A test program writes its first line before any test runs; one that ended
# with an error before writing anything was not started by Wine (seen on a
# loaded machine, after some 20 ms, about once in a thousand starts). It is
# started once more; a program that cannot start fails the second time too.
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine-run.sh: $1 ended with exit code $status and no output; started again" >&2
  run "$@"
fi
cat "$out"
cat "$err" >&2
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine-run.sh: $1 ended with exit code $status and no output" >&2
fi
rm -f "$out" "$err"
exit "$status"
