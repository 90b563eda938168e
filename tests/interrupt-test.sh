#!/usr/bin/env bash
# Ctrl+C stops a script that never ends: orsel-run exits with 130, says the run was stopped,
# and the data file the script was writing is closed with everything written so far.
set -u
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat > forever.osl <<'SCRIPT'
SAVE,"data.txt"
WRITE,"first"
i=0
:DO,1
i+ 
.
SCRIPT
"$runner" forever.osl >out.txt 2>err.txt &
pid=$!
# Wait until the script is inside its loop (the data file exists), then interrupt it.
for _ in $(seq 100); do [ -s data.txt ] && break; sleep 0.1; done
sleep 0.3
kill -INT "$pid"
wait "$pid"
status=$?
fail=0
[ "$status" -eq 130 ] || { echo "exit status $status, expected 130"; fail=1; }
grep -q 'Выполнение прервано' out.txt || { echo "no stop line in the output:"; cat out.txt; fail=1; }
[ "$(tr -d '\r' < data.txt)" = "first" ] || { echo "data file holds:"; cat data.txt; fail=1; }
exit $fail
