#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Run on an X server (with-x-server.sh): the window program ends, as when its window is closed,
# once another X client destroys its window with XDestroyWindow; idle, and while a script that
# never ends is running (which is stopped first).
set -u
window=$1
destroyer=$2
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'i=0\n:DO,1\ni+ \n.\n' > "$work/forever.osl"
fail=0
for script in "" "$work/forever.osl"; do
  what=${script:+"while a script runs"}
  what=${what:-idle}
  # shellcheck disable=SC2086  # no script: no argument
  "$window" $script >/dev/null 2>"$work/err.txt" &
  pid=$!
  "$destroyer" "$pid" >/dev/null || { echo "$what: no window of the program was found"; fail=1; }
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$what: the program still runs 10 s after its window was destroyed"
    kill "$pid"
    fail=1
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || { echo "$what: the program ended with status $status"; cat "$work/err.txt"; fail=1; }
done
exit $fail
