#!/usr/bin/env bash
# Runs one script test: the script's "! expect: TEXT" lines are its expected output, in order
# ("! expect:" alone is an empty line). Optional "! args: ..." lines give orsel-run options,
# and "! expect-status: N" the exit status. The script runs in a fresh temporary directory.
set -u
runner=$1
script=$2
expected=$(sed -n -e 's/^! expect: \{0,1\}//p' "$script"; echo x)
expected=${expected%x}
status_expected=$(sed -n 's/^! expect-status: //p' "$script")
args=$(sed -n 's/^! args: //p' "$script")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$script" "$work/"
cd "$work"
eval "set -- $args"
actual=$("$runner" "$@" "$(basename "$script")" </dev/null 2>"$work/stderr"; echo "status=$?")
status=${actual##*status=}
actual=${actual%status=*}
if [ "$actual" != "$expected" ]; then
  echo "output differs for $script"
  diff <(printf '%s' "$expected") <(printf '%s' "$actual")
  echo "--- stderr:"; cat "$work/stderr"
  exit 1
fi
if [ -n "$status_expected" ] && [ "$status" != "$status_expected" ]; then
  echo "exit status $status, expected $status_expected"; exit 1
fi
exit 0
