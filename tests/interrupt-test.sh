#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Ctrl+C (SIGINT), SIGTERM and SIGHUP each stop a script that never ends: orsel-run says the
# run was stopped, exits with 128 + the signal, has written every line printed before it
# (standard output is block-buffered into a file here), and the data file the script was
# writing is closed with everything written so far. Past a file size limit (SIGXFSZ) a WRITE
# gives 0 and the program goes on.
set -u
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat > forever.osl <<'SCRIPT'
SAVE,"data.txt"
WRITE,"first"
i=0
:DO,i<2000
=i
i+ 
.
WRITE,"looping"
:DO,1
i+ 
.
SCRIPT
fail=0
for signal in INT TERM HUP; do
  rm -f data.txt
  "$runner" forever.osl >out.txt 2>err.txt &
  pid=$!
  # Wait until the script is inside its endless loop (everything printed), then signal it.
  for _ in $(seq 300); do grep -q looping data.txt 2>/dev/null && break; sleep 0.1; done
  sleep 0.2
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || { echo "SIG$signal: exit status $status, expected $expected"; fail=1; }
  grep -q 'Выполнение прервано' out.txt || { echo "SIG$signal: no stop line in the output"; fail=1; }
  [ "$(grep -c '^[0-9]*$' out.txt)" = 2000 ] ||
    { echo "SIG$signal: $(grep -c '^[0-9]*$' out.txt) of the 2000 printed lines were written"; fail=1; }
  [ "$(tr -d '\r' < data.txt)" = $'first\nlooping' ] || { echo "SIG$signal: data file holds:"; cat data.txt; fail=1; }
done

# A line that would pass the file size limit of 1024 bytes is not written, and cut off again
# where it began, so that the next shorter line is whole.
(ulimit -f 1
 exec "$runner" -e 'SAVE,"big.txt"' -e '=WRITE,"short"' -e 'x=(STR,"x",2000)' -e '=WRITE,x' \
   -e '=WRITE,"next"' -e '=CLOSE,') >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || { echo "past the file size limit: exit status $status"; cat err.txt; fail=1; }
[ "$(tr '\n' ' ' < out.txt)" = "1 0 1 1 " ] || { echo "past the file size limit, printed:"; cat out.txt; fail=1; }
[ "$(cat big.txt)" = $'short\r\nnext\r' ] || { echo "past the file size limit, the file holds:"; od -c big.txt | head; fail=1; }
exit $fail
